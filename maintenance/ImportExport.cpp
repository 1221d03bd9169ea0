#include "ImportExport.h"

#include "MaintenanceText.h"
#include "gui/FileDialog.h"
#include "gui/MessageBox.h"
#include "store/QuestionStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSaveFile>

namespace maintenance {
namespace {

const QString ImportTitle = QStringLiteral("导入题目");
const QString ExportTitle = QStringLiteral("导出我的题目");
const QString CsvFilter = QStringLiteral("CSV 文件 (*.csv)");
const QString ExcelFilter = QStringLiteral("Excel 工作簿 (*.xlsx)");

// Far beyond any list of questions a person keeps; refusing it early keeps
// a wrong choice (a video, a disk image) from filling the memory.
constexpr qint64 MaxImportBytes = 64 * 1024 * 1024;

const gui::WindowDef previewWindowDef{QStringLiteral("ImportPreviewWindow"), ImportTitle, QSize(560, 470),
                                      gui::Frame::Fixed, /*stayOnTop=*/false, /*escCloses=*/true};

QString utf8(const std::string& text) { return QString::fromStdString(text); }

QString lineText(int line, const QString& what)
{
    return QStringLiteral("第 %1 行：%2").arg(line).arg(what);
}

// The main window gives up its place on top while a box or dialog of its
// own is shown, and takes it back afterwards.
template <class Show>
auto besideMain(gui::Window& main, Show show)
{
    const bool onTop = main.stayOnTop();
    main.setStayOnTop(false);
    auto result = show();
    main.setStayOnTop(onTop);
    return result;
}

void tell(gui::Window& main, const QString& text, const QString& title)
{
    besideMain(main, [&] { return gui::messageBox(&main, text, title, gui::Buttons::Ok); });
}

gui::FileChoice choose(gui::Window& main, const gui::FileRequest& request)
{
    return besideMain(main, [&] { return gui::chooseFile(request); });
}

bool isWorkbook(const QByteArray& bytes)
{
    return bytes.startsWith("PK\x03\x04");
}

} // namespace

ImportPreviewWindow::ImportPreviewWindow(const QString& fileName, const ImportPlan& plan, QWidget* owner)
    : gui::Window(previewWindowDef, owner)
{
    add<QLabel>(QStringLiteral("文件名"), {16, 8, 400, 24}, QStringLiteral("文件：%1").arg(fileName));
    // How the bytes were read, so text that comes out garbled says why.
    auto* encoding = add<QLabel>(QStringLiteral("编码"), {424, 8, 120, 24}, QStringLiteral("编码：%1").arg(utf8(plan.encoding)));
    encoding->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    const int count = static_cast<int>(plan.questions.size());
    const QString summary = count ? QStringLiteral("将导入 %1 题：").arg(count) : QStringLiteral("没有可以导入的题目。");
    add<QLabel>(QStringLiteral("导入摘要"), {16, 36, 528, 24}, summary);
    auto* toImport = add<QListWidget>(QStringLiteral("导入列表"), {16, 62, 528, 170});
    toImport->setAccessibleName(QStringLiteral("将导入的题目"));
    for (int i = 0; i < count; ++i)
        toImport->addItem(lineText(plan.lines[i], utf8(plan.questions[i][0])));

    add<QLabel>(QStringLiteral("跳过摘要"), {16, 240, 528, 24},
                plan.skipped.empty() ? QStringLiteral("没有跳过的行。")
                                     : QStringLiteral("跳过 %1 行：").arg(plan.skipped.size()));
    auto* skipped = add<QListWidget>(QStringLiteral("跳过列表"), {16, 266, 528, 120});
    skipped->setAccessibleName(QStringLiteral("跳过的行"));
    for (const SkippedRow& row : plan.skipped)
        skipped->addItem(lineText(row.line, utf8(row.reason)));

    auto* importButton = add<QPushButton>(QStringLiteral("导入"), {332, 398, 100, 32}, QStringLiteral("导入"));
    auto* cancelButton = add<QPushButton>(QStringLiteral("取消"), {444, 398, 100, 32}, QStringLiteral("取消"));
    importButton->setEnabled(count > 0);
    connect(importButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

void importFromFile(store::QuestionStore& store, gui::Window& main)
{
    const QString path = choose(main, {&main, ImportTitle, QStringLiteral("CSV 文件 (*.csv);;所有文件 (*)"), {}, false}).path;
    if (path.isEmpty())
        return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        tell(main, QStringLiteral("无法读取文件“%1”：%2").arg(path, file.errorString()), ImportTitle);
        return;
    }
    if (file.size() > MaxImportBytes) {
        tell(main, QStringLiteral("文件“%1”太大（超过 64 MB），不像是题目表格。").arg(path), ImportTitle);
        return;
    }
    const QByteArray bytes = file.readAll();
    if (isWorkbook(bytes)) {
        tell(main,
             QStringLiteral("文件“%1”是 Excel 工作簿，不能直接导入。\n请在 Excel 中“另存为”CSV 文件后再导入。").arg(path),
             ImportTitle);
        return;
    }
    const ImportPlan plan = planImport(std::string_view(bytes.constData(), bytes.size()), store);
    if (!plan.error.empty()) {
        tell(main, QStringLiteral("文件“%1”无法导入：%2\n题库没有任何改动。").arg(path, utf8(plan.error)), ImportTitle);
        return;
    }

    auto* preview = new ImportPreviewWindow(QFileInfo(path).fileName(), plan, &main);
    preview->setAttribute(Qt::WA_DeleteOnClose, false);
    const bool confirmed = besideMain(main, [&] {
        gui::openModal(preview, &main);
        return preview->result() == QDialog::Accepted;
    });
    delete preview;
    if (!confirmed || plan.questions.empty())
        return;
    if (!importQuestions(store, plan.questions)) {
        tell(main, writeFailedText(store), WriteFailedTitle);
        return;
    }
    tell(main, QStringLiteral("已导入 %1 题，跳过 %2 题").arg(plan.questions.size()).arg(plan.skipped.size()),
         ImportTitle);
}

void exportToFile(store::QuestionStore& store, gui::Window& main)
{
    const std::vector<PlainQuestion> questions = userQuestions(store);
    if (questions.empty()) {
        tell(main, QStringLiteral("还没有扩展题目，没有可以导出的内容。"), ExportTitle);
        return;
    }
    const gui::FileChoice choice = choose(main, {&main, ExportTitle, CsvFilter + QStringLiteral(";;") + ExcelFilter,
                                                 QDir::home().filePath(QStringLiteral("我的题目.csv")), true});
    QString path = choice.path;
    if (path.isEmpty())
        return;
    // A name's own suffix decides; without one, the chosen type does and
    // gives the name its suffix.
    const QString suffix = QFileInfo(path).suffix().toLower();
    const bool excel = suffix == QStringLiteral("xlsx") || (suffix != QStringLiteral("csv") && choice.filter == ExcelFilter);
    if (suffix != QStringLiteral("xlsx") && suffix != QStringLiteral("csv"))
        path += excel ? QStringLiteral(".xlsx") : QStringLiteral(".csv");

    bool written = false;
    QString reason;
    if (excel) {
        std::string error;
        written = writeXlsx(QFile::encodeName(path).toStdString(), questions, error);
        reason = utf8(error);
    } else {
        QSaveFile file(path);
        const std::string text = csvText(questions);
        written = file.open(QIODevice::WriteOnly) && file.write(text.data(), qint64(text.size())) == qint64(text.size())
            && file.commit();
        reason = file.errorString();
    }
    if (!written) {
        tell(main, QStringLiteral("无法写入文件“%1”：%2").arg(path, reason), ExportTitle);
        return;
    }
    tell(main, QStringLiteral("已导出 %1 题到“%2”").arg(questions.size()).arg(path), ExportTitle);
}

} // namespace maintenance
