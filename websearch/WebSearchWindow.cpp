#include "WebSearchWindow.h"

#include "QueryAddresses.h"
#include "gui/Browser.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace websearch {
namespace {

const gui::WindowDef webSearchDef{WebSearchWindowName, QStringLiteral("网络搜索"), QSize(800, 600),
                                  gui::Frame::Fixed, /*stayOnTop=*/false, /*escCloses=*/true};

// A tab page that shows only its browser, filling the space below the tab
// strip (whose height the skin decides).
gui::Browser* addBrowserTab(QTabWidget* tabs, const QString& name)
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* browser = new gui::Browser(page);
    browser->setObjectName(name);
    browser->setSpokenName(name + QStringLiteral(" 搜索结果"));
    layout->addWidget(browser);
    const int tab = tabs->addTab(page, name);
    tabs->tabBar()->setAccessibleTabName(tab, name + QStringLiteral(" 搜索结果"));
    return browser;
}

} // namespace

WebSearchWindow::WebSearchWindow(QWidget* owner) : gui::Window(webSearchDef, owner)
{
    auto* keywordLabel = add<QLabel>(QStringLiteral("标签1"), {24, 8, 96, 32}, QStringLiteral("在此输入关键字："));
    keywordBox_ = add<QLineEdit>(QStringLiteral("编辑框1"), {136, 8, 424, 32});
    keywordLabel->setBuddy(keywordBox_);
    auto* button = add<QPushButton>(QStringLiteral("按钮1"), {592, 7, 80, 32}, QStringLiteral("搜索"));
    auto* group = add<QGroupBox>(QStringLiteral("分组框1"), {0, 48, 800, 528}, QStringLiteral("搜索引擎列表"));

    auto* tabs = new QTabWidget(group);
    place(tabs, QStringLiteral("选择夹1"), {0, 24, 792, 504});
    tabs->tabBar()->setAccessibleName(group->title());
    google_ = addBrowserTab(tabs, QStringLiteral("Google"));
    baidu_ = addBrowserTab(tabs, QStringLiteral("百度"));
    sogou_ = addBrowserTab(tabs, QStringLiteral("搜狗"));

    connect(button, &QPushButton::clicked, this, &WebSearchWindow::search);
}

void WebSearchWindow::search()
{
    const QueryAddresses addresses = queryAddresses(keywordBox_->text());
    google_->setAddress(addresses.google);
    baidu_->setAddress(addresses.baidu);
    sogou_->setAddress(addresses.sogou);
}

void openWebSearch(QWidget* owner)
{
    if (gui::Window* open = gui::findWindow(WebSearchWindowName))
        return gui::bringToFront(open);
    auto* window = new WebSearchWindow(owner);
    gui::openModeless(window, owner);
    window->setStayOnTop(true);
}

} // namespace websearch
