/*
 * Tests the program's built-in skins, which are style sheets: that applying one writes its bytes
 * to the working directory and restyles open and new windows, that the menu commands and failed
 * loads behave, that each sheet applies without Qt style sheet warnings, and that the skins differ
 * visibly. Most checks go through the probes, each of which builds one kind of control around a
 * given text and grabs an image of it. textIsLegible shoots each probe once with Sample and once
 * with Blank, and textContrast compares the two images. init and cleanup give each test a fresh
 * temporary working directory and clear the application style sheet, message handler and run
 * directory.
 */
#include "AppFixture.h"

#include "gui/Controls.h"
#include "gui/ListBox.h"
#include "gui/MessageBox.h"
#include "gui/Text.h"
#include "look/Skins.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTabWidget>
#include <QTest>

#include <cmath>
#include <functional>
#include <memory>

namespace {

// Four CJK characters; the tests draw them in large bold type.
const QString Sample = QStringLiteral("测试文字");
// Ideographic spaces: the same width as Sample, nothing drawn.
const QString Blank = QStringLiteral("　　　　");

// Turns each 0–255 channel into a linear value between 0 and 1, then weights the channels. White
// gives 1.0 and black gives 0.
double luminance(QRgb c)
{
    auto channel = [](int v) {
        const double s = v / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(c)) + 0.7152 * channel(qGreen(c)) + 0.0722 * channel(qBlue(c));
}

// Lighter over darker, each offset by 0.05, so the order of the arguments does not matter. White
// against black gives 1.05 / 0.05 = 21, the largest possible ratio; equal colours give 1.
double contrast(QRgb a, QRgb b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The same scene drawn with and without its text. The text's colour is its
// pixel that stands out most from what lies beneath; the result is that
// colour's contrast against the weakest background pixel around the text,
// so a gradient counts at its worst. 0 when no text was drawn at all.
double textContrast(const QImage& withText, const QImage& blank)
{
    // Grows into the bounding rectangle of every pixel that differs between the two shots. Changed
    // pixels at (3,4) and (10,8) give a box covering columns 3–10 and rows 4–8.
    QRect box;
    QRgb text = 0;
    double strongest = 0;
    // Walks withText's size and reads blank at the same points, so blank must be at least as
    // large.
    for (int y = 0; y < withText.height(); ++y)
        for (int x = 0; x < withText.width(); ++x) {
            const QRgb a = withText.pixel(x, y);
            const QRgb b = blank.pixel(x, y);
            if (a == b)
                continue;
            box |= QRect(x, y, 1, 1);
            if (const double c = contrast(a, b); c > strongest) {
                strongest = c;
                text = a;
            }
        }
    if (box.isEmpty())
        return 0;
    // Starts at the largest possible ratio, so any pixel in the box can only lower it.
    double weakest = 21;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
            weakest = std::min(weakest, contrast(text, blank.pixel(x, y)));
    return weakest;
}

gui::WindowDef probeDef() { return {QStringLiteral("probe"), QStringLiteral("probe"), QSize(420, 300)}; }

// A window of the program's own kind, owned by the test.
std::unique_ptr<gui::Window> probeWindow()
{
    auto window = std::make_unique<gui::Window>(probeDef());
    // The unique_ptr owns the window. Deleting it when it closes would free it a second time.
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    return window;
}

// One kind of text on screen: builds it around `text` and returns the
// picture of the part that holds it.
struct Probe {
    const char* name;
    std::function<QImage(const QString& text)> shoot;
};

// Draws `control` inside its window, background and all.
QImage shotOf(QWidget* window, QWidget* control)
{
    window->show();
    // The rectangle is the control's area in window coordinates. The image therefore includes
    // whatever the window paints behind the control, not just the control.
    return window->grab(QRect(control->mapTo(window, QPoint()), control->size())).toImage();
}

template <class Control, class... Args>
QImage inWindow(const QRect& geometry, const std::function<void(Control*)>& setUp, Args&&... args)
{
    auto window = probeWindow();
    // Arguments after the name and geometry are passed on to add unchanged, for example a label's
    // text.
    auto* control = window->add<Control>(QStringLiteral("probed"), geometry, std::forward<Args>(args)...);
    // An empty std::function means there is nothing to set up, and calling it would throw.
    if (setUp)
        setUp(control);
    // The window is destroyed on return, after its image has been taken.
    return shotOf(window.get(), control);
}

QImage menuShot(const QString& text, bool selected)
{
    QMenu menu;
    QAction* item = menu.addAction(text);
    // A second item, so the probed one is not the menu's only entry.
    menu.addAction(QStringLiteral("退出"));
    menu.popup(QPoint(100, 100));
    // Makes the item draw in the menu's highlighted state, for the "selected menu item" probe.
    if (selected)
        menu.setActiveAction(item);
    // Grabs only the item's own rectangle, not the whole menu.
    const QImage shot = menu.grab(menu.actionGeometry(item)).toImage();
    menu.close();
    return shot;
}

QImage tabShot(const QString& text, bool selected)
{
    auto window = probeWindow();
    auto* tabs = window->add<QTabWidget>(QStringLiteral("probed"), {10, 10, 400, 200});
    // The text goes on the current tab (index 0) or on the other one. Blank fills the remaining
    // tab, so tab widths are the same in the Sample and Blank shots.
    tabs->addTab(new QWidget, selected ? text : Blank);
    tabs->addTab(new QWidget, selected ? Blank : text);
    tabs->setCurrentIndex(0);
    window->show();
    return shotOf(window.get(), tabs->tabBar());
}

const std::vector<Probe>& probes()
{
    // Built once. The order of the entries fixes the probe index that textIsLegible's rows refer
    // to.
    static const std::vector<Probe> all = {
        {"label", [](const QString& t) { return inWindow<QLabel>({20, 20, 300, 50}, {}, t); }},
        {"transparent label", [](const QString& t) { return inWindow<gui::TransparentLabel>({20, 20, 300, 50}, {}, t); }},
        {"hyperlink", [](const QString& t) {
             return inWindow<gui::Hyperlink>({20, 20, 300, 50}, {}, t, QStringLiteral("mailto:a@example.org"));
         }},
        {"button", [](const QString& t) { return inWindow<QPushButton>({20, 20, 300, 60}, {}, t); }},
        {"pressed button", [](const QString& t) {
             return inWindow<QPushButton>({20, 20, 300, 60}, [](QPushButton* b) { b->setDown(true); }, t);
         }},
        {"edit box", [](const QString& t) { return inWindow<QLineEdit>({20, 20, 300, 50}, {}, t); }},
        {"memo box", [](const QString& t) {
             // Capturing t by reference is fine here because inWindow calls setUp before this
             // lambda returns.
             return inWindow<gui::MemoBox>({20, 20, 300, 120}, [&](gui::MemoBox* m) { m->setPlainText(t); });
         }},
        {"list", [](const QString& t) {
             return inWindow<gui::ListBox>({20, 20, 300, 120}, [&](gui::ListBox* l) { l->addEntry(gui::toBytes(t), 1); });
         }},
        {"selected list entry", [](const QString& t) {
             return inWindow<gui::ListBox>({20, 20, 300, 120}, [&](gui::ListBox* l) {
                 l->addEntry(gui::toBytes(t), 1);
                 l->select(0);
             });
         }},
        {"menu bar", [](const QString& t) {
             auto window = probeWindow();
             QMenuBar* bar = window->addMenuBar();
             bar->addMenu(t);
             return shotOf(window.get(), bar);
         }},
        {"menu item", [](const QString& t) { return menuShot(t, false); }},
        {"selected menu item", [](const QString& t) { return menuShot(t, true); }},
        {"chosen tab", [](const QString& t) { return tabShot(t, true); }},
        {"other tab", [](const QString& t) { return tabShot(t, false); }},
        {"group box title", [](const QString& t) { return inWindow<QGroupBox>({20, 20, 300, 120}, {}, t); }},
        {"spin box", [](const QString& t) {
             return inWindow<QSpinBox>({20, 20, 300, 50}, [&](QSpinBox* s) { s->setPrefix(t); });
         }},
        {"combo box", [](const QString& t) {
             return inWindow<QComboBox>({20, 20, 300, 50}, [&](QComboBox* c) { c->addItem(t); });
         }},
        {"table header", [](const QString& t) {
             auto window = probeWindow();
             auto* table = window->add<QTableWidget>(QStringLiteral("probed"), {10, 10, 400, 200}, 2, 1);
             table->setHorizontalHeaderLabels({t});
             // Stretches the only column across the header, so its label gets the full width.
             table->horizontalHeader()->setStretchLastSection(true);
             return shotOf(window.get(), table->horizontalHeader());
         }},
        {"message box", [](const QString& t) {
             QMessageBox box(QMessageBox::NoIcon, QStringLiteral("关闭"), t, QMessageBox::Ok);
             box.show();
             // Finds the text label through the object name Qt gives it inside a message box, so
             // that only the text area is grabbed.
             QLabel* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
             return box.grab(QRect(label->mapTo(&box, QPoint()), label->size())).toImage();
         }},
    };
    return all;
}

// A window with a bit of everything, for comparing skins as wholes.
QImage sampleWindow()
{
    auto window = probeWindow();
    QMenuBar* bar = window->addMenuBar();
    bar->addMenu(QStringLiteral("文件"));
    bar->addMenu(QStringLiteral("换肤"));
    window->add<QLabel>(QStringLiteral("label"), {10, 10, 150, 30}, Sample);
    window->add<QLineEdit>(QStringLiteral("edit"), {170, 10, 230, 30}, Sample);
    window->add<QPushButton>(QStringLiteral("button"), {10, 50, 150, 40}, Sample);
    auto* list = window->add<gui::ListBox>(QStringLiteral("list"), {170, 50, 230, 120});
    list->addEntry(gui::toBytes(Sample), 1);
    list->addEntry(gui::toBytes(Sample), 2);
    // Selects the second entry, so each skin's selection colours take part in the comparison.
    list->select(1);
    window->add<QGroupBox>(QStringLiteral("group"), {10, 100, 150, 150}, Sample);
    window->show();
    return window->grab().toImage();
}

// Mean difference per colour channel, 0 to 255.
double meanDifference(const QImage& a, const QImage& b)
{
    double sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
        }
    return sum / (3.0 * a.width() * a.height());
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    // Returns a marker on failure, so a comparison against expected bytes fails instead of
    // matching an empty array.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

bool writeFile(const QString& path, const QByteArray& data)
{
    QFile file(path);
    // True only if the file opened and every byte was written.
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

void addSkinRows()
{
    QTest::addColumn<QString>("skin");
    // One data row per built-in skin, named after the skin.
    for (const QString& name : look::builtInSkinNames())
        QTest::newRow(name.toUtf8().constData()) << name;
}

} // namespace

class SkinTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void fourSkinsInMenuOrder();
    void applySkinWritesTheEmbeddedSkinAndReskinsEveryWindow_data() { addSkinRows(); }
    void applySkinWritesTheEmbeddedSkinAndReskinsEveryWindow();
    void menuCommands();
    void unreadableSkinFileChangesNothing();
    void skinsParseCleanly_data() { addSkinRows(); }
    void skinsParseCleanly();
    void textIsLegible_data();
    void textIsLegible();
    void skinsLookClearlyDifferent();
    void linkColourFollowsEachSkin();
    void transparentLabelsStaySeeThrough_data() { addSkinRows(); }
    void transparentLabelsStaySeeThrough();
    void detailBoxKeepsItsLook_data() { addSkinRows(); }
    void detailBoxKeepsItsLook();

private:
    // Holds the temporary directory that init makes the working directory for each test.
    std::unique_ptr<QTemporaryDir> workDir_;
    // The working directory at start-up, restored by cleanup.
    QString startDir_;
};

void SkinTest::initTestCase()
{
    startDir_ = QDir::currentPath();
    // Large bold text, so glyphs have pixels fully in the text's colour.
    QFont font(QStringLiteral("Noto Sans CJK SC"));
    font.setPixelSize(28);
    font.setBold(true);
    QApplication::setFont(font);
}

void SkinTest::init()
{
    // Skin files land in the working directory: a fresh one for each test.
    workDir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(QDir::setCurrent(workDir_->path()));
    // Clears any skin left behind, so each test starts from the unstyled look.
    qApp->setStyleSheet(QString());
}

void SkinTest::cleanup()
{
    // Leaves the temporary directory before it is deleted, so the directory being removed is not
    // the current one.
    QDir::setCurrent(startDir_);
    workDir_.reset();
    qApp->setStyleSheet(QString());
    // Resets the hooks some tests install, so later tests see the default behaviour.
    gui::setMessageHandler({});
    gui::setRunDirectory({});
}

void SkinTest::fourSkinsInMenuOrder()
{
    const QStringList expected{QStringLiteral("imac风格"), QStringLiteral("iTunes风格"), QStringLiteral("黑色经典"),
                               QStringLiteral("典雅银色")};
    QCOMPARE(look::builtInSkinNames(), expected);
    QCOMPARE(look::DefaultSkin, QStringLiteral("典雅银色"));
    // A name that is not a built-in skin gives empty data.
    QVERIFY(look::builtInSkin(QStringLiteral("没有这个")).data.isEmpty());
}

void SkinTest::applySkinWritesTheEmbeddedSkinAndReskinsEveryWindow()
{
    QFETCH(QString, skin);
    // Sets the program's run directory to a separate place, so the test can show the skin file is
    // not written there.
    QTemporaryDir runDir;
    gui::setRunDirectory(runDir.path());
    const look::BuiltInSkin builtIn = look::builtInSkin(skin);
    QVERIFY(!builtIn.data.isEmpty());

    auto before = probeWindow();
    before->add<QPushButton>(QStringLiteral("button"), {10, 10, 150, 40}, Sample);
    before->show();
    const QImage unskinned = before->grab().toImage();

    look::applySkin(builtIn);

    // The file is the skin's bytes under its bare name, in the working
    // directory and not beside the program.
    QCOMPARE(readAll(workDir_->filePath(skin)), builtIn.data);
    QVERIFY(!QFile::exists(runDir.filePath(skin)));
    QVERIFY(qApp->styleSheet().endsWith(QString::fromUtf8(builtIn.data)));

    // The open window is redrawn with it, and a new one opens with it.
    auto after = probeWindow();
    after->add<QPushButton>(QStringLiteral("button"), {10, 10, 150, 40}, Sample);
    after->show();
    // Grabs the window that was open before the skin was applied again, to show it was redrawn.
    const QImage reskinned = before->grab().toImage();
    QVERIFY(reskinned != unskinned);
    // A window opened after the change must look exactly like the restyled old one.
    QCOMPARE(after->grab().toImage(), reskinned);
}

void SkinTest::menuCommands()
{
    // Skins 1 to 3 are written out again on every choice.
    for (const QString& skin : look::builtInSkinNames().mid(0, 3)) {
        // Puts different content in the file first. The comparison then proves chooseSkin
        // overwrote it with the embedded bytes.
        QVERIFY(writeFile(skin, "QDialog { background: red; }"));
        look::chooseSkin(skin);
        QCOMPARE(readAll(skin), look::builtInSkin(skin).data);
        QVERIFY(qApp->styleSheet().endsWith(QString::fromUtf8(look::builtInSkin(skin).data)));
    }

    // The default skin is never written by its menu item: without its file
    // the choice does nothing at all...
    const QString inForce = qApp->styleSheet();
    look::chooseSkin(look::DefaultSkin);
    QVERIFY(!QFile::exists(look::DefaultSkin));
    QCOMPARE(qApp->styleSheet(), inForce);

    // ...and with one, it loads whatever that file holds.
    const QByteArray own = "QDialog { background: #123456; }";
    QVERIFY(writeFile(look::DefaultSkin, own));
    look::chooseSkin(look::DefaultSkin);
    QCOMPARE(readAll(look::DefaultSkin), own);
    QVERIFY(qApp->styleSheet().endsWith(QString::fromUtf8(own)));
}

void SkinTest::unreadableSkinFileChangesNothing()
{
    std::vector<gui::MessageRequest> boxes;
    // Records any message box the code asks for and answers Ok, so the test can check that none
    // was requested.
    gui::setMessageHandler([&](const gui::MessageRequest& r) {
        boxes.push_back(r);
        return gui::Answer::Ok;
    });
    look::applySkin(QStringLiteral("黑色经典"));
    const QString inForce = qApp->styleSheet();
    QVERIFY(!inForce.isEmpty());
    // Counted so the test can show that no window opened during the failures.
    const auto windowsBefore = QApplication::topLevelWidgets().size();

    look::loadSkinFile(QStringLiteral("no such skin"));
    QCOMPARE(qApp->styleSheet(), inForce);

    // A directory in the file's place: the write fails and so does the load.
    QVERIFY(QDir().mkdir(QStringLiteral("imac风格")));
    look::applySkin(QStringLiteral("imac风格"));
    QCOMPARE(qApp->styleSheet(), inForce);

    QVERIFY(boxes.empty());
    QCOMPARE(QApplication::topLevelWidgets().size(), windowsBefore);
}

namespace {
// A global list, because a Qt message handler is a plain function pointer and cannot capture
// state.
QStringList warnings;
void collectWarnings(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    // Qt's complaint about a style sheet it cannot read; the offscreen
    // platform's own notes on raising and grabbing are no concern here.
    if (type != QtDebugMsg && type != QtInfoMsg && message.contains(QLatin1String("stylesheet"), Qt::CaseInsensitive))
        warnings << message;
}
} // namespace

void SkinTest::skinsParseCleanly()
{
    QFETCH(QString, skin);
    warnings.clear();
    // Installs the collector, remembering the previous handler so it can be put back.
    const QtMessageHandler previous = qInstallMessageHandler(collectWarnings);
    look::applySkin(skin);
    // Builds every probe and the sample window, so each kind of control is styled under the skin
    // while the collector listens.
    for (const Probe& probe : probes())
        probe.shoot(Sample);
    sampleWindow();
    // Restored before QVERIFY2, which returns from the function on failure and would otherwise
    // leave the collector installed.
    qInstallMessageHandler(previous);
    QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join(QLatin1Char('\n'))));
}

void SkinTest::textIsLegible_data()
{
    QTest::addColumn<QString>("skin");
    QTest::addColumn<int>("probe");
    // One row for each pair of skin and probe. The probe is stored as its index in probes().
    for (const QString& name : look::builtInSkinNames())
        for (std::size_t i = 0; i < probes().size(); ++i)
            QTest::addRow("%s, %s", name.toUtf8().constData(), probes()[i].name) << name << static_cast<int>(i);
}

void SkinTest::textIsLegible()
{
    QFETCH(QString, skin);
    QFETCH(int, probe);
    look::applySkin(skin);
    const Probe& p = probes()[static_cast<std::size_t>(probe)];
    // The same probe is shot twice: once with the text and once with same-width blank characters
    // that draw nothing.
    const double ratio = textContrast(p.shoot(Sample), p.shoot(Blank));
    // Requires at least 4.5:1 between the text colour and the weakest background pixel around it.
    QVERIFY2(ratio >= 4.5, qPrintable(QStringLiteral("contrast %1:1").arg(ratio, 0, 'f', 2)));
}

void SkinTest::skinsLookClearlyDifferent()
{
    std::vector<QImage> looks;
    for (const QString& name : look::builtInSkinNames()) {
        look::applySkin(name);
        looks.push_back(sampleWindow());
    }
    // Nor like the window without a skin.
    qApp->setStyleSheet(QString());
    // The unstyled window is added last, to match the "no skin" entry in names.
    looks.push_back(sampleWindow());
    const QStringList names = look::builtInSkinNames() << QStringLiteral("no skin");
    // Every pair is compared once: with n looks, that is n(n−1)/2 comparisons.
    for (std::size_t i = 0; i < looks.size(); ++i)
        for (std::size_t j = i + 1; j < looks.size(); ++j) {
            const double difference = meanDifference(looks[i], looks[j]);
            // 典雅银色 once sat at 13 from imac风格, and was hard to tell
            // from the window without a skin.
            QVERIFY2(difference >= 20, qPrintable(QStringLiteral("%1 and %2 differ by %3 only")
                                                      .arg(names[int(i)], names[int(j)])
                                                      .arg(difference)));
        }
}

void SkinTest::linkColourFollowsEachSkin()
{
    // One link on screen through the switches, as the main window's is.
    auto window = probeWindow();
    auto* link = window->add<gui::Hyperlink>(QStringLiteral("link"), {10, 10, 200, 30}, Sample,
                                             QStringLiteral("mailto:a@example.org"));
    window->show();
    look::applySkin(QStringLiteral("黑色经典"));
    QCOMPARE(link->linkColor(), QColor(0x8a, 0xb4, 0xf8));
    // The colour must also appear in the link's text, not only in linkColor.
    QVERIFY(link->text().contains(QStringLiteral("#8ab4f8")));
    // A skin that sets no colour of its own does not keep the last one.
    look::applySkin(QStringLiteral("典雅银色"));
    // Switching to a skin with no link colour must bring back this colour rather than keep the
    // previous skin's.
    QCOMPARE(link->linkColor(), QColor(0x00, 0x33, 0xcc));
}

void SkinTest::transparentLabelsStaySeeThrough()
{
    QFETCH(QString, skin);
    look::applySkin(skin);
    auto window = probeWindow();
    // Over a group box, so a label that paints the window's own background
    // would show too.
    window->add<QGroupBox>(QStringLiteral("group"), {10, 10, 400, 200}, Sample);
    // Blank draws no glyphs, so any difference between the two grabs can only come from the label
    // painting a background.
    auto* label = window->add<gui::TransparentLabel>(QStringLiteral("label"), {5, 5, 300, 80}, Blank);
    window->show();
    const QImage withLabel = window->grab().toImage();
    label->hide();
    // With the label hidden, the window must look exactly as it did with the label shown.
    QCOMPARE(window->grab().toImage(), withLabel);
}

void SkinTest::detailBoxKeepsItsLook()
{
    QFETCH(QString, skin);
    // Builds the main window with one record, so its controls exist.
    AppFixture f({testing_stores::record("题目")});
    look::applySkin(skin);
    auto* box = f.control<gui::MemoBox>("编辑框2");
    box->setPlainText(Sample);

    // Whatever the skin, the box keeps blue text on white in 16-pixel type.
    QCOMPARE(box->palette().color(QPalette::Text), QColor(0, 0, 255));
    QCOMPARE(box->palette().color(QPalette::Base), QColor(Qt::white));
    QCOMPARE(box->font().pixelSize(), 16);
    const QImage shot = f.main->grab(QRect(box->viewport()->mapTo(f.main, QPoint()), box->viewport()->size())).toImage();
    // Samples a pixel 3 pixels in from the bottom-right corner, away from the text, to check the
    // painted background is white.
    QCOMPARE(QColor(shot.pixel(shot.width() - 3, shot.height() - 3)), QColor(Qt::white));
    bool blueText = false;
    for (int y = 0; y < shot.height() && !blueText; ++y)
        for (int x = 0; x < shot.width() && !blueText; ++x) {
            const QRgb p = shot.pixel(x, y);
            // Counts as blue text only where blue is above 200 and both red and green are below
            // 100. The loops stop at the first such pixel.
            blueText = qBlue(p) > 200 && qRed(p) < 100 && qGreen(p) < 100;
        }
    QVERIFY(blueText);
}

QTEST_MAIN(SkinTest)
#include "SkinTest.moc"
