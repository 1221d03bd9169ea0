#pragma once
// The SQLite wrapper lives in base/Sqlite.h. The practice history still
// names it store::Database and store::Statement; this header keeps those
// names for it until it moves over to base::, and then goes.
#include "base/Sqlite.h"

namespace store {
using base::Database;
using base::Statement;
} // namespace store
