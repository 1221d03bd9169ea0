#pragma once
// libxlsxwriter (with libcrypto and libminizip behind it) and libcsv are
// opened the first time an export to Excel or a CSV import needs them, not
// at program start. ExchangeLibraries.cpp defines the functions of
// <xlsxwriter.h> and <csv.h> this program calls; they forward to the
// library and may be called only after its *Loaded() answered true.

namespace maintenance {

bool xlsxwriterLoaded();
bool csvLoaded();

// The libraries opened on first use. Only tests change them, before any
// use, to see how the program fares without them.
extern const char* xlsxwriterLibraryFile;
extern const char* csvLibraryFile;

} // namespace maintenance
