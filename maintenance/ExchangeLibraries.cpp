#include "ExchangeLibraries.h"

#include "base/LazyLibrary.h"

#include <csv.h>
#include <xlsxwriter.h>

const char* maintenance::xlsxwriterLibraryFile = "libxlsxwriter.so.4";
const char* maintenance::csvLibraryFile = "libcsv.so.3";

namespace {

// Every function of the two libraries the code base calls; a new one is added here.
#define QV_XLSXWRITER_FUNCTIONS(X)                                                                 \
    X(workbook_new) X(workbook_add_worksheet) X(workbook_close) X(worksheet_set_column)           \
    X(worksheet_write_string) X(lxw_strerror)
#define QV_CSV_FUNCTIONS(X) X(csv_init) X(csv_parse) X(csv_fini) X(csv_error) X(csv_free)

#define QV_MEMBER(name) decltype(&::name) name;
#define QV_BIND(name) bind(f.name, #name);

struct Xlsxwriter {
    QV_XLSXWRITER_FUNCTIONS(QV_MEMBER)
};
struct Csv {
    QV_CSV_FUNCTIONS(QV_MEMBER)
};

const Xlsxwriter* xlsxwriter()
{
    static const auto bound = base::loadLibrary<Xlsxwriter>(
        maintenance::xlsxwriterLibraryFile, [](auto& bind, Xlsxwriter& f) { QV_XLSXWRITER_FUNCTIONS(QV_BIND) });
    return bound ? &*bound : nullptr;
}

const Csv* csv()
{
    static const auto bound =
        base::loadLibrary<Csv>(maintenance::csvLibraryFile, [](auto& bind, Csv& f) { QV_CSV_FUNCTIONS(QV_BIND) });
    return bound ? &*bound : nullptr;
}

} // namespace

bool maintenance::xlsxwriterLoaded() { return xlsxwriter() != nullptr; }
bool maintenance::csvLoaded() { return csv() != nullptr; }

extern "C" {

lxw_workbook* workbook_new(const char* filename) { return xlsxwriter()->workbook_new(filename); }
lxw_worksheet* workbook_add_worksheet(lxw_workbook* workbook, const char* name)
{
    return xlsxwriter()->workbook_add_worksheet(workbook, name);
}
lxw_error workbook_close(lxw_workbook* workbook) { return xlsxwriter()->workbook_close(workbook); }
lxw_error worksheet_set_column(lxw_worksheet* sheet, lxw_col_t first, lxw_col_t last, double width, lxw_format* format)
{
    return xlsxwriter()->worksheet_set_column(sheet, first, last, width, format);
}
lxw_error worksheet_write_string(lxw_worksheet* sheet, lxw_row_t row, lxw_col_t col, const char* text, lxw_format* format)
{
    return xlsxwriter()->worksheet_write_string(sheet, row, col, text, format);
}
char* lxw_strerror(lxw_error error) { return xlsxwriter()->lxw_strerror(error); }

int csv_init(struct csv_parser* p, unsigned char options) { return csv()->csv_init(p, options); }
size_t csv_parse(struct csv_parser* p, const void* s, size_t len, void (*field)(void*, size_t, void*),
                 void (*rowEnd)(int, void*), void* data)
{
    return csv()->csv_parse(p, s, len, field, rowEnd, data);
}
int csv_fini(struct csv_parser* p, void (*field)(void*, size_t, void*), void (*rowEnd)(int, void*), void* data)
{
    return csv()->csv_fini(p, field, rowEnd, data);
}
int csv_error(struct csv_parser* p) { return csv()->csv_error(p); }
void csv_free(struct csv_parser* p) { csv()->csv_free(p); }

} // extern "C"
