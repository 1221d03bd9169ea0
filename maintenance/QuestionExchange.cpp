#include "QuestionExchange.h"

#include "ExchangeLibraries.h"

#include "store/AnswerKey.h"
#include "store/FieldLimits.h"
#include "store/QuestionStore.h"
#include "store/TextCodec.h"

#include <csv.h>
#include <xlsxwriter.h>

#include <algorithm>
#include <cstdio>
#include <unordered_map>
#include <unordered_set>

namespace maintenance {

const std::array<std::string_view, ColumnCount> ColumnNames = {"题目", "A", "B", "C", "D", "答案", "解析"};

namespace {


int characters(std::string_view utf8)
{
    return static_cast<int>(std::count_if(utf8.begin(), utf8.end(),
                                          [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

bool isBlank(std::string_view text)
{
    return text.find_first_not_of(" \t") == std::string_view::npos;
}

// A line edit holds one line: a break inside a cell becomes a space, as a
// paste into the add window would.
std::string oneLine(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            out.push_back(' ');
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

std::string questionKey(std::string_view storedQuestion)
{
    // Built-in and user-added questions compare alike: without the marker.
    if (storedQuestion.substr(0, store::ExtensionMarker.size()) == store::ExtensionMarker)
        storedQuestion.remove_prefix(store::ExtensionMarker.size());
    return std::string(storedQuestion);
}

// The first six names decide; a seventh column is the explanation whatever
// its header says.
bool isHeader(const std::vector<std::string>& fields)
{
    if (fields.size() < store::FieldCount)
        return false;
    for (std::size_t i = 0; i < store::FieldCount; ++i) {
        std::string name = fields[i];
        if (i >= 1 && i <= 4) {
            if (name.size() >= 1 && (name[0] == 'a' + char(i - 1)))
                name[0] = char(name[0] - 'a' + 'A');
            if (name.size() > 1 && name.substr(1) == "选项")
                name.resize(1);
        }
        if (i == 5 && name == "正确答案")
            name = "答案";
        if (name != ColumnNames[i])
            return false;
    }
    return true;
}

struct CsvState {
    const std::vector<bool>* blankLine = nullptr;
    int line = 0;       // the line being fed
    int lastRowEnd = 0; // the line the previous row ended on
    std::vector<std::string> fields;
    std::vector<CsvRow>* rows = nullptr;

    int rowStart() const
    {
        int start = lastRowEnd + 1;
        while (start < line && (*blankLine)[start])
            ++start;
        return start;
    }
};

void onField(void* text, std::size_t length, void* data)
{
    auto* state = static_cast<CsvState*>(data);
    state->fields.emplace_back(static_cast<const char*>(text), length);
}

void onRowEnd(int, void* data)
{
    auto* state = static_cast<CsvState*>(data);
    state->rows->push_back({state->rowStart(), std::move(state->fields)});
    state->fields.clear();
    state->lastRowEnd = state->line;
}

std::string lineText(int line, const std::string& what)
{
    return "第 " + std::to_string(line) + " 行：" + what;
}

} // namespace

store::QuestionRecord userRecord(const PlainQuestion& question)
{
    store::QuestionRecord record;
    for (int f = 0; f < store::FieldCount; ++f)
        record.fields[f] = std::string(store::storedPrefix(f)) + store::toGb18030(question[f]);
    return record;
}

DecodedText decodeCsvText(std::string_view bytes)
{
    constexpr std::string_view bom = "\xEF\xBB\xBF";
    const bool marked = bytes.substr(0, bom.size()) == bom;
    const std::size_t start = marked ? bom.size() : 0;
    const std::string_view body = bytes.substr(start);
    DecodedText decoded;
    std::string probe;
    std::size_t badUtf8 = 0;
    // UTF-8 first: its strict byte patterns make GB18030 text pass for UTF-8
    // almost never, while UTF-8 text often happens to be valid GB18030 too.
    if (store::utf8ToGb18030(body, probe, &badUtf8)) {
        decoded.utf8 = std::string(body);
        decoded.encoding = "UTF-8";
        return decoded;
    }
    std::size_t badGb = 0;
    if (!marked && store::gb18030ToUtf8(body, decoded.utf8, &badGb)) {
        decoded.encoding = "GB18030";
        return decoded;
    }
    // Of the two, the one that read further is what the file was meant to be;
    // its first bad byte is the one to look at.
    const std::size_t bad = start + (marked ? badUtf8 : std::max(badUtf8, badGb));
    const int line = 1 + static_cast<int>(std::count(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(bad), '\n'));
    char value[8] = "";
    if (bad < bytes.size())
        std::snprintf(value, sizeof value, "0x%02X", static_cast<unsigned char>(bytes[bad]));
    decoded.error = lineText(line, "字节偏移 " + std::to_string(bad) + " 处的字节 " + value
                                        + (marked ? " 不是有效的 UTF-8 编码" : " 既不是有效的 UTF-8 也不是有效的 GB18030 编码")
                                        + "，文件无法读取。请把文件另存为 UTF-8 编码后再导入");
    return decoded;
}

bool parseCsv(std::string_view utf8, std::vector<CsvRow>& rows, std::string& error)
{
    rows.clear();
    if (!csvLoaded()) {
        error = "缺少读取 CSV 文件所需的 libcsv 组件";
        return false;
    }
    // Physical lines, so every row can name the line it starts on even when
    // a quoted cell holds line breaks.
    std::vector<std::string_view> lines;
    for (std::size_t start = 0; start < utf8.size();) {
        std::size_t end = utf8.find_first_of("\r\n", start);
        if (end == std::string_view::npos)
            end = utf8.size();
        else if (utf8[end] == '\r' && end + 1 < utf8.size() && utf8[end + 1] == '\n')
            end += 2;
        else
            end += 1;
        lines.push_back(utf8.substr(start, end - start));
        start = end;
    }
    std::vector<bool> blank(lines.size() + 2, false);
    for (std::size_t i = 0; i < lines.size(); ++i)
        blank[i + 1] = isBlank(lines[i].substr(0, lines[i].find_first_of("\r\n")));

    csv_parser parser;
    // Strict: a stray quote is named with its line rather than guessed at.
    if (csv_init(&parser, CSV_STRICT | CSV_STRICT_FINI) != 0) {
        error = "无法读取文件（内存不足）";
        return false;
    }
    CsvState state;
    state.blankLine = &blank;
    state.rows = &rows;
    bool ok = true;
    for (std::size_t i = 0; ok && i < lines.size(); ++i) {
        state.line = static_cast<int>(i + 1);
        ok = csv_parse(&parser, lines[i].data(), lines[i].size(), onField, onRowEnd, &state) == lines[i].size();
    }
    // On a failure the line stays where the parser stopped.
    if (ok)
        state.line = static_cast<int>(lines.size());
    if (ok && csv_fini(&parser, onField, onRowEnd, &state) != 0) {
        ok = false;
        error = lineText(state.rowStart(), "引号没有配对，文件无法读取");
    } else if (!ok) {
        error = csv_error(&parser) == CSV_EPARSE
            ? lineText(state.line, "引号用法有误（含逗号、引号或换行的内容要整个放在引号里，其中的引号写成两个）")
            : lineText(state.line, "无法读取（内存不足）");
    }
    csv_free(&parser);
    if (!ok)
        rows.clear();
    return ok;
}

ImportPlan planImport(std::string_view fileBytes, store::QuestionStore& store)
{
    ImportPlan plan;
    const DecodedText text = decodeCsvText(fileBytes);
    if (!text.error.empty()) {
        plan.error = text.error;
        return plan;
    }
    plan.encoding = text.encoding;
    std::vector<CsvRow> rows;
    if (!parseCsv(text.utf8, rows, plan.error))
        return plan;

    std::unordered_set<std::string> inStore;
    store.goFirst();
    for (int i = store.recordCount(); i > 0; --i, store.skip())
        inStore.insert(questionKey(store.readField(store::Field::Question)));
    std::unordered_map<std::string, int> inFile; // stored question -> its line

    static const char* const missing[] = {"缺少题目", "缺少A选项", "缺少B选项", nullptr, nullptr, "缺少正确答案"};
    static const char* const label[] = {"题目", "A选项", "B选项", "C选项", "D选项", "正确答案"};
    for (std::size_t r = 0; r < rows.size(); ++r) {
        auto& [line, fields] = rows[r];
        if (r == 0 && isHeader(fields))
            continue;
        // A blank explanation is none.
        while (fields.size() > store::FieldCount && isBlank(fields.back()))
            fields.pop_back();
        if (std::all_of(fields.begin(), fields.end(), [](const std::string& f) { return isBlank(f); }))
            continue; // an empty row a spreadsheet left behind
        auto skip = [&, line = line](const std::string& reason) { plan.skipped.push_back({line, reason}); };
        if (fields.size() < store::FieldCount) {
            skip("只有 " + std::to_string(fields.size()) + " 列，应为 6 列（题目、A、B、C、D、答案），解析可作第 7 列");
            continue;
        }
        if (fields.size() > ColumnNames.size()) {
            skip("多于 7 列（题目、A、B、C、D、答案、解析）");
            continue;
        }
        PlainQuestion question;
        for (int f = 0; f < store::FieldCount; ++f)
            question[f] = oneLine(fields[f]);
        // No box shows it: kept exactly as written, line breaks and all.
        if (fields.size() > store::FieldCount)
            question[ExplanationColumn] = fields[ExplanationColumn];
        std::string reason;
        for (int f = 0; f < store::FieldCount && reason.empty(); ++f) {
            if (missing[f] && question[f].empty())
                reason = missing[f];
        }
        for (int f = 0; f < store::FieldCount && reason.empty(); ++f) {
            const int limit = store::maxChars(static_cast<store::Field>(f));
            if (characters(question[f]) > limit)
                reason = std::string(label[f]) + "超过 " + std::to_string(limit) + " 字";
        }
        if (reason.empty() && characters(question[ExplanationColumn]) > store::MaxExplanationChars)
            reason = "解析超过 " + std::to_string(store::MaxExplanationChars) + " 字";
        // Practice asks only a question whose answer names one of its options.
        if (reason.empty()) {
            const auto option = store::answerOption(store::toGb18030(question[5]));
            if (!option)
                reason = "正确答案应为 A、B、C 或 D";
            else if (isBlank(question[1 + *option]))
                reason = std::string("正确答案是 ") + char('A' + *option) + "，但" + label[1 + *option] + "是空的";
        }
        if (!reason.empty()) {
            skip(reason);
            continue;
        }
        const std::string key = store::toGb18030(question[0]);
        if (inStore.count(key)) {
            skip("与已有题目重复");
            continue;
        }
        if (const auto earlier = inFile.find(key); earlier != inFile.end()) {
            skip("与第 " + std::to_string(earlier->second) + " 行重复");
            continue;
        }
        inFile.emplace(key, line);
        plan.questions.push_back(std::move(question));
        plan.lines.push_back(line);
    }
    return plan;
}

bool importQuestions(store::QuestionStore& store, const std::vector<PlainQuestion>& questions)
{
    std::vector<store::QuestionRecord> records;
    std::vector<std::string> explanations;
    records.reserve(questions.size());
    explanations.reserve(questions.size());
    for (const PlainQuestion& question : questions) {
        records.push_back(userRecord(question));
        explanations.push_back(store::toGb18030(question[ExplanationColumn]));
    }
    return store.appendRecords(records, explanations);
}

std::vector<PlainQuestion> userQuestions(store::QuestionStore& store)
{
    std::vector<PlainQuestion> out;
    store.goFirst();
    for (int i = store.recordCount(); i > 0; --i, store.skip()) {
        if (store.readField(store::Field::Question).find(store::ExtensionMarker) == std::string::npos)
            continue;
        PlainQuestion question;
        for (int f = 0; f < store::FieldCount; ++f) {
            std::string_view stored = store.readField(static_cast<store::Field>(f));
            if (stored.substr(0, store::storedPrefix(f).size()) == store::storedPrefix(f))
                stored.remove_prefix(store::storedPrefix(f).size());
            store::gb18030ToUtf8Lenient(stored, question[f]);
        }
        store::gb18030ToUtf8Lenient(store.readExplanation(), question[ExplanationColumn]);
        out.push_back(std::move(question));
    }
    return out;
}

std::string csvText(const std::vector<PlainQuestion>& questions)
{
    std::string out = "\xEF\xBB\xBF";
    auto row = [&out](const auto& fields) {
        for (std::size_t f = 0; f < fields.size(); ++f) {
            if (f)
                out += ',';
            out += '"';
            for (char c : fields[f]) {
                if (c == '"')
                    out += '"';
                out += c;
            }
            out += '"';
        }
        out += "\r\n";
    };
    row(ColumnNames);
    for (const auto& question : questions)
        row(question);
    return out;
}

bool writeXlsx(const std::string& path, const std::vector<PlainQuestion>& questions, std::string& error)
{
    if (!xlsxwriterLoaded()) {
        error = "缺少生成 Excel 工作簿所需的 libxlsxwriter 组件";
        return false;
    }
    // Written beside the target and renamed into place, so a failure never
    // leaves half a workbook under the chosen name.
    const std::string partial = path + ".part";
    lxw_workbook* workbook = workbook_new(partial.c_str());
    if (!workbook) {
        error = "无法创建文件";
        return false;
    }
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, "我的题目");
    worksheet_set_column(sheet, 0, 0, 60, nullptr);
    worksheet_set_column(sheet, 1, 4, 24, nullptr);
    worksheet_set_column(sheet, 5, 5, 8, nullptr);
    worksheet_set_column(sheet, 6, 6, 60, nullptr);
    for (int c = 0; c < ColumnCount; ++c)
        worksheet_write_string(sheet, 0, c, std::string(ColumnNames[c]).c_str(), nullptr);
    for (std::size_t r = 0; r < questions.size(); ++r)
        for (int c = 0; c < ColumnCount; ++c)
            worksheet_write_string(sheet, static_cast<lxw_row_t>(r + 1), c, questions[r][c].c_str(), nullptr);
    const lxw_error result = workbook_close(workbook);
    if (result != LXW_NO_ERROR) {
        error = lxw_strerror(result);
        std::remove(partial.c_str());
        return false;
    }
    if (std::rename(partial.c_str(), path.c_str()) != 0) {
        error = "无法写入文件";
        std::remove(partial.c_str());
        return false;
    }
    return true;
}

} // namespace maintenance
