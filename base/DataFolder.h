#pragma once
// Where the program keeps what belongs to the user rather than to the
// installation: the user's copy of the question store, the practice history,
// and any later settings. One rule for all of them, decided here.
#include <string>

namespace base {

// QUORVEXA_DATA_DIR when it is set, else the XDG data folder's "quorvexa"
// ($XDG_DATA_HOME/quorvexa, or ~/.local/share/quorvexa). File-system bytes;
// the folder need not exist yet.
std::string dataFolder();

} // namespace base
