#pragma once
// The sqlite3_* functions this program calls are defined in
// SqliteLibrary.cpp and forward to SQLCipher, opened on first use rather
// than linked, so it and libcrypto cost nothing at program start. If it
// cannot be loaded, sqlite3_open and sqlite3_open_v2 answer SQLITE_CANTOPEN
// with a null handle, and the store reports that it cannot open.

namespace base {

// The library opened on first use. Only tests change it, before any
// sqlite3_* call, to see how the program fares without it.
extern const char* sqlcipherLibraryFile;

} // namespace base
