#include "RippleBanner.h"

#include "base/LazyLibrary.h"
#include "gui/PictureBox.h"
#include "water.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include <dlfcn.h>
#include <unistd.h>

#include <optional>
#include <string>
#include <vector>

// Both pictures live in a static library; this keeps their resource linked.
static void initBannerResources()
{
    Q_INIT_RESOURCE(banner);
}

namespace look {
namespace {

// Constants of the stir, as the library's header explains them.
constexpr int32_t StirRadius = 10;
constexpr int32_t StirDepth = 120;

struct Water {
    WaterInitFn init = nullptr;
    WaterTimerFn timer = nullptr;
    WaterMouseActionFn mouseAction = nullptr;
};

constexpr const char* LibraryName = "libwater.so";

std::optional<Water> loadWater(const char* file)
{
    return base::loadLibrary<Water>(file, [](auto& bind, Water& w) {
        bind(w.init, "WaterInit");
        bind(w.timer, "WaterTimer");
        bind(w.mouseAction, "WaterMouseAction");
    });
}

// The folders of the program's own library search list (its run path).
std::vector<std::string> programSearchFolders()
{
    void* program = dlopen(nullptr, RTLD_NOW);
    Dl_serinfo size{};
    if (!program || dlinfo(program, RTLD_DI_SERINFOSIZE, &size) != 0)
        return {};
    std::vector<char> buffer(size.dls_size);
    auto* info = reinterpret_cast<Dl_serinfo*>(buffer.data());
    *info = size;
    if (dlinfo(program, RTLD_DI_SERINFO, info) != 0)
        return {};
    std::vector<std::string> folders;
    for (unsigned i = 0; i < info->dls_cnt; ++i)
        folders.emplace_back(info->dls_serpath[i].dls_name);
    return folders;
}

// The library beside the program, by its full path: a bare name is searched
// in the run path of whoever calls dlopen, and under AddressSanitizer that is
// the sanitizer's runtime, not the program. Then the bare name (already
// loaded, or found by the system), then each folder of the program's own
// search list.
std::optional<Water> openWater()
{
    const QString beside = QCoreApplication::applicationDirPath() + QLatin1Char('/') + QLatin1String(LibraryName);
    if (QFileInfo::exists(beside)) {
        if (auto water = loadWater(QFile::encodeName(beside).constData()))
            return water;
    }
    if (auto water = loadWater(LibraryName))
        return water;
    for (const std::string& folder : programSearchFolders()) {
        const std::string path = folder + "/" + LibraryName;
        if (::access(path.c_str(), F_OK) != 0)
            continue;
        if (auto water = loadWater(path.c_str()))
            return water;
    }
    return std::nullopt;
}

// Loaded on first use and kept for the life of the process; all three
// functions or none.
const Water& water()
{
    static const Water loaded = openWater().value_or(Water{});
    return loaded;
}

QImage& ripplePicture()
{
    static QImage picture;
    return picture;
}

// Fetches the box's drawing surface for one library call and releases it,
// which repaints the box if the call drew. Whether it drew.
template <class Call>
bool drawInto(gui::PictureBox& box, Call call)
{
    gui::PictureBox::Surface surface = box.acquireSurface();
    WaterSurface target{surface.width, surface.height, static_cast<int32_t>(surface.stride),
                        surface.pixels, 0};
    call(&target);
    surface.drawn = target.drawn != 0;
    box.releaseSurface(surface);
    return surface.drawn;
}

} // namespace

QImage bannerImage()
{
    initBannerResources();
    return QImage(QStringLiteral(":/banner/BannerImage.gif"));
}

void initRipple()
{
    initBannerResources();
    const Water& w = water();
    if (!w.init)
        return;
    QImage& picture = ripplePicture();
    picture = QImage(QStringLiteral(":/banner/RippleImage.gif")).convertToFormat(QImage::Format_RGB32);
    const WaterBitmap bitmap{picture.width(), picture.height(),
                             static_cast<int32_t>(picture.bytesPerLine()), picture.constBits()};
    w.init(&bitmap);
}

void releaseRipplePicture()
{
    ripplePicture() = QImage();
}

bool rippleTick(gui::PictureBox& box)
{
    const Water& w = water();
    if (!w.timer)
        return false;
    return drawInto(box, [&](WaterSurface* surface) { w.timer(surface, 0, 0); });
}

bool rippleStir(gui::PictureBox& box, int x, int y)
{
    const Water& w = water();
    if (!w.mouseAction)
        return false;
    return drawInto(box, [&](WaterSurface* surface) {
        w.mouseAction(surface, 0, 0, x, y, StirRadius, StirDepth);
    });
}

void driveRipple(gui::PictureBox& box, QTimer& timer)
{
    QObject::connect(&box, &gui::PictureBox::mouseMoved, &timer, [&box, &timer](int x, int y) {
        // start() on a running timer would begin its interval again, and a
        // mouse moved faster than the interval would hold the ripples still.
        if (rippleStir(box, x, y) && !timer.isActive())
            timer.start();
    });
    QObject::connect(&timer, &QTimer::timeout, &box, [&box, &timer] {
        if (!rippleTick(box))
            timer.stop();
    });
}

} // namespace look
