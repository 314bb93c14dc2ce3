/*
 * Owns the SDL video system, its OpenGL ES context and the frame drawer, and uses them to show
 * frames in a window or to read them back as textures. They live together in one Graphics object,
 * made by OpenWindow or, off screen, by the first call that needs a drawer. The two frame hooks
 * pump window events and present the picture, and return at once when there is no window.
 */
#include "engine/render/display.h"

#include "engine/core/hooks.h"
#include "engine/input/screen.h"
#include "engine/render/gl/frame_drawer.h"
#include "engine/render/window_events.h"

#include <SDL.h>
#include <dlfcn.h>
#include <fmt/format.h>
#include <link.h>
#include <malloc.h>

namespace Zendra {
namespace {

constexpr int usualRefreshRate = 60;

/// Mesa's driver loses what its statics point to whenever it is unloaded, so it stays for the life of the process.
void KeepDriverLoaded() {
    // The names are gathered first, so that dlopen is not called from inside the loader's own
    // walk.
    std::vector<std::string> libraries;
    dl_iterate_phdr(
        [](dl_phdr_info* library, size_t, void* names) {
            static_cast<std::vector<std::string>*>(names)->emplace_back(library->dlpi_name);
            return 0;
        },
        &libraries);
    for (const std::string& library : libraries) {
        // NOLOAD only finds what is already in memory and NODELETE pins it there. The handle is
        // not needed again.
        if (library.ends_with("_dri.so"))
            dlopen(library.c_str(), RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
    }
}

/// The video system with a window, which may be off screen, and its current graphics context.
class Context {
public:
    explicit Context(const std::optional<std::string>& windowTitle) {
        // Software drivers take and free megabytes in every frame; handing them back each time costs most of it.
        mallopt(M_TRIM_THRESHOLD, 256 << 20);
        // Blocks below 32 MiB then come from the heap, where freed memory is reused, rather than
        // from mappings of their own.
        mallopt(M_MMAP_THRESHOLD, 32 << 20);
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
        // Left to itself, SDL would settle for a window that nobody can see.
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, windowTitle ? "x11,wayland" : "offscreen",
                                windowTitle ? SDL_HINT_DEFAULT : SDL_HINT_OVERRIDE);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
            Fail(windowTitle ? "There is no display to open a window on; run with --headless" : "Nothing can be drawn");

        // SDL reads these when it makes the window and the context, so they have to come first.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        window = SDL_CreateWindow(windowTitle.value_or("").c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  Screen::Width(), Screen::Height(), SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE);
        // Without a window there is no context either, so one check covers both failures.
        _context = window ? SDL_GL_CreateContext(window) : nullptr;
        if (!_context)
            Fail("OpenGL ES 3 is not available");
        SDL_GL_SetSwapInterval(1);
        // The driver is in memory only once a context has been created.
        KeepDriverLoaded();
    }
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;
    ~Context() { Close(); }

    SDL_Window* window = nullptr;

private:
    // A constructor that throws gets no destructor call, so this cleans up itself. The message is
    // built before Close, which could change SDL's last error.
    [[noreturn]] void Fail(std::string_view problem) {
        const std::string message = fmt::format("{} ({}).", problem, SDL_GetError());
        Close();
        throw InvalidOperationError(message);
    }

    void Close() {
        if (_context)
            SDL_GL_DeleteContext(_context);
        if (window)
            SDL_DestroyWindow(window);
        SDL_Quit();
    }

    SDL_GLContext _context = nullptr;
};

struct Graphics {
    explicit Graphics(const std::optional<std::string>& windowTitle)
        : context(windowTitle), isShown(windowTitle.has_value()) {}

    // Declared before the drawer, so it is made first and destroyed last, and the drawer has a
    // context all its life.
    Context context;
    Gl::FrameDrawer drawer;
    bool isShown;
};

PerBoot<std::unique_ptr<Graphics>> graphics;

bool HasWindow() {
    return *graphics && (*graphics)->isShown;
}

Gl::FrameDrawer& Drawer() {
    if (!*graphics)
        *graphics = std::make_unique<Graphics>(std::nullopt);
    return (*graphics)->drawer;
}

void TakeInput() {
    if (HasWindow())
        PumpWindowEvents();
}

void Show() {
    if (!HasWindow())
        return;
    // Framebuffer 0 is the window's own.
    Drawer().Draw(0);
    SDL_GL_SwapWindow((*graphics)->context.window);
}

const FrameHook takeInput(FramePhase::Input, &TakeInput, -1000);
const FrameHook show(FramePhase::Draw, &Show, 1000);

} // namespace

void Display::OpenWindow(const std::string& title) {
    // The old context has to go first. Its destructor calls SDL_Quit, which would shut down the
    // new window's video system if it ran after that was made. When opening fails, nothing is left
    // in place.
    graphics->reset();
    *graphics = std::make_unique<Graphics>(title);
}

int Display::RefreshRate() {
    // Zeroed, so that having no window, or a monitor of unknown rate, leads to the usual rate.
    SDL_DisplayMode mode{};
    if (HasWindow())
        SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex((*graphics)->context.window), &mode);
    return mode.refresh_rate > 0 ? mode.refresh_rate : usualRefreshRate;
}

Ref<Texture> Display::Capture() {
    // Comes before the target because it makes the context when there is none yet.
    Gl::FrameDrawer& drawer = Drawer();
    const Resolution size = Screen::CurrentResolution();
    const Gl::Target target(size.width, size.height);
    drawer.Draw(target.framebuffer);
    std::vector<Color32> pixels = target.ReadPixels();
    // Whatever alpha the drawing left would make the captured picture see-through.
    for (Color32& pixel : pixels)
        pixel.a = 255;
    return New<Texture>(size.width, size.height, std::move(pixels));
}

Ref<Texture> RenderTexture::ReadPixels() {
    RequireAlive();
    return New<Texture>(Width(), Height(), Drawer().Read(this));
}

} // namespace Zendra
