#include "InfoWindows.h"

#include "gui/Controls.h"

namespace look {
namespace {

const gui::WindowDef authorInfoDef{AuthorInfoWindowName, QStringLiteral("作者信息"), QSize(342, 227),
                                   gui::Frame::Fixed, /*stayOnTop=*/true, /*escCloses=*/true};
const gui::WindowDef statementDef{StatementWindowName, QStringLiteral("声明信息"), QSize(380, 250),
                                  gui::Frame::Fixed, /*stayOnTop=*/true, /*escCloses=*/true};

const QString StatementText = QStringLiteral(
    "    本软件仅供体育理论考试复习之用，未经作者许可，不得挪作他用。"
    "现收录题目2376道，用户可自行扩充题库。"
    "疏漏之处在所难免，发现错误请发邮件告知作者。");

} // namespace

AuthorInfoWindow::AuthorInfoWindow(QWidget* owner) : gui::Window(authorInfoDef, owner)
{
    // The program is made by its project, so the details are the project's.
    struct Row {
        const char* name;
        QRect geometry;
        const char* text;
    };
    const Row rows[] = {
        {"透明标签1", {80, 24, 72, 24}, "作者姓名："},
        {"透明标签2", {80, 58, 72, 24}, "专    业："},
        {"透明标签3", {80, 92, 72, 24}, "所属院系："},
        {"透明标签4", {80, 128, 72, 24}, "联系方式："},
        {"透明标签5", {144, 24, 72, 24}, "Quorvexa"},
        {"透明标签6", {144, 58, 72, 24}, "体育教育"},
        {"透明标签7", {144, 92, 72, 24}, "开源项目组"},
    };
    for (const Row& row : rows)
        add<gui::TransparentLabel>(QString::fromUtf8(row.name), row.geometry, QString::fromUtf8(row.text));
    auto* mail = add<gui::Hyperlink>(QStringLiteral("超级链接框1"), {144, 132, 136, 16}, AuthorMail,
                                     QStringLiteral("mailto:") + AuthorMail);
    mail->setAccessibleName(QStringLiteral("给作者写邮件：") + AuthorMail);
}

StatementWindow::StatementWindow(QWidget* owner) : gui::Window(statementDef, owner)
{
    auto* notice = add<gui::TransparentLabel>(QStringLiteral("透明标签1"), {24, 16, 320, 184}, StatementText);
    notice->setWordWrap(true);
    notice->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QFont font = notice->font();
    font.setPixelSize(21);
    notice->setFont(font);
}

void openAuthorInfo(QWidget* owner) { gui::openModal(new AuthorInfoWindow(owner), owner); }
void openStatement(QWidget* owner) { gui::openModal(new StatementWindow(owner), owner); }

} // namespace look
