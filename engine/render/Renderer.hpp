#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Math.hpp"

namespace engine {

struct SpriteFrame;

// A rectangle on the reference screen: pixels of a 1280x720 screen, origin at the bottom-left,
// (x, y) its bottom-left corner.
struct ScreenRect {
    float x = 0, y = 0, w = 0, h = 0;
    bool Contains(Vec2 p) const { return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h; }
};

struct RendererSettings {
    bool headless = false;
    int width = 1280;  // window size, or the off-screen frame in headless mode
    int height = 720;
    bool vsync = true;
    bool fullscreen = false;  // the window covers the desktop
    std::string title;  // the window's title
    std::string icon;   // the window's icon, an asset path; none when empty
};

// The SDL video side: a resizable window (or, headless, an off-screen surface drawn by SDL's
// software renderer) onto which the game's 1280x720 reference screen is letterboxed at 16:9.
// All drawing calls take reference-screen pixels. Sheets are loaded once and kept per sheet.
class Renderer {
public:
    static constexpr int REFERENCE_WIDTH = 1280;
    static constexpr int REFERENCE_HEIGHT = 720;
    static constexpr Color PLACEHOLDER_COLOR{1, 0, 1, 1};

    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Opens the window, or headless the off-screen frame. A windowed request without a display, or
    // whose window cannot be made, fails: false, and openError() says why. (SDL's dummy
    // video driver makes a window that is shown nowhere: the tests' display.)
    bool Open(const RendererSettings& settings);
    const std::string& openError() const;
    void Close();
    bool IsOpen() const;
    bool IsHeadless() const;
    // The open renderer the platform code (event pump, start-up) talks to, or nullptr.
    static Renderer* Active();

    // Window facts for the event pump: the window's size in window units (what mouse events use),
    // and the mapping of a window point (origin top-left) or of a normalised touch point (0..1 of the
    // window, as SDL reports fingers) to the reference screen (origin bottom-left). Points in the
    // letterbox bars map outside 0..1280 x 0..720.
    Vec2 WindowSize() const;
    Vec2 OutputSize() const;  // pixels drawn to
    Vec2 WindowToScreen(Vec2 windowPoint) const;
    Vec2 NormalizedToScreen(Vec2 normalized) const;
    // The refresh rate of the display the window is on, in frames a second; 0 when SDL cannot
    // tell (or headless).
    int DisplayRefreshRate() const;
    void SetFullscreen(bool fullscreen);
    bool IsFullscreen() const;
    void ToggleFullscreen() { SetFullscreen(!IsFullscreen()); }

    // A frame: clear to black (the letterbox bars stay so), draw, present.
    void BeginFrame();
    void EndFrame();
    // A still window: the last frames presented showed one picture, and nothing since asked for
    // the window to be drawn again. Then a frame can be rehearsed first: between BeginRehearsal
    // and EndRehearsal the drawing calls draw nothing and only tell what the frame would show;
    // EndRehearsal is true when that is the picture on screen, so the frame need not be drawn.
    bool ScreenStill() const;
    void BeginRehearsal();
    bool EndRehearsal();
    // Frames that showed what was on screen and were therefore not drawn.
    long long framesKept() const { return framesKept_; }
    // The world pass: drawing calls in between go to an off-screen layer with one pixel per
    // `pixelsPerTexel` reference pixels (pictures land there at their own texel size, snapped to
    // the texel grid, which is both the pixel-art look and far cheaper than scaling each one), and
    // EndWorld scales the layer onto the screen in one copy. False without layer support or at 1x
    // or less: then the world is drawn straight to the screen (and the background is not filled).
    bool BeginWorld(float pixelsPerTexel, Color background);
    void EndWorld();

    // Paints the current runtime's scene and writes it as PNG; false (logged) on failure.
    bool SaveScreenshot(const std::filesystem::path& file);
    // Writes what has been drawn since BeginFrame.
    bool WritePng(const std::filesystem::path& file);

    void FillRect(const ScreenRect& dest, Color color);
    // Draws a texel rectangle of a sheet (origin top-left of the sheet) into `dest`, turned by
    // `angle` degrees counter-clockwise about `pivot` (pixels from dest's bottom-left corner).
    // A sheet that cannot be loaded draws the magenta placeholder.
    void DrawTexels(int sheet, int x, int y, int w, int h, const ScreenRect& dest, Color color, float angle = 0,
                    Vec2 pivot = {}, bool flipX = false, bool flipY = false);
    void DrawFrame(const SpriteFrame& frame, const ScreenRect& dest, Color color, float angle = 0, Vec2 pivot = {},
                   bool flipX = false, bool flipY = false);
    // Draws the part u0..u1, v0..v1 of a frame (fractions, v up from the bottom) into `dest`.
    void DrawFramePart(const SpriteFrame& frame, float u0, float v0, float u1, float v1, const ScreenRect& dest, Color color);
    // A radial fill: the frame (or a plain colour when null) cut to `amount` of a full turn that
    // starts at `origin` (0 bottom, 1 right, 2 top, 3 left) and runs clockwise or not.
    void DrawFrameRadial(const SpriteFrame* frame, const ScreenRect& dest, Color color, float amount, int origin, bool clockwise);
    void DrawPlaceholder(const ScreenRect& dest, float angle = 0, Vec2 pivot = {});

    // The colour drawn at a reference-screen point since BeginFrame (tests look at frames).
    Color ReadPixel(Vec2 screenPoint);

    // Loads a sheet now; false when it cannot be read (logged once per sheet).
    bool LoadSheet(int sheet);
    int drawCalls() const { return drawCalls_; }

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    int drawCalls_ = 0;
    long long framesKept_ = 0;
};

}  // namespace engine
