#pragma once
// A screenshot of the driver's window read back for its pixels at canvas points: what the tests that check the
// window's picture look at.
#include <SDL.h>
#include <SDL_image.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/Renderer.h"
#include "support/GameDriver.h"

namespace rh {

class WindowShot {
public:
    // Saves the window as `fileName` in the driver's data folder and reads it back; when the environment
    // variable `keepVariable` names a path, a copy is kept there to look at. False when either step fails (the
    // reason is in error()).
    bool Take(GameDriver& driver, const std::string& fileName, const char* keepVariable = nullptr) {
        const auto path = driver.dataDir() / fileName;
        if (!driver.SaveScreenshot(path.string())) {
            error_ = "the screenshot was not saved";
            return false;
        }
        if (const char* keep = keepVariable ? std::getenv(keepVariable) : nullptr)
            std::filesystem::copy_file(path, keep, std::filesystem::copy_options::overwrite_existing);
        SDL_Surface* loaded = IMG_Load(path.string().c_str());
        if (!loaded) {
            error_ = IMG_GetError();
            return false;
        }
        shot_.reset(SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0));
        SDL_FreeSurface(loaded);
        if (!shot_) {
            error_ = SDL_GetError();
            return false;
        }
        // The window shows the canvas scaled to its width.
        scale_ = static_cast<float>(shot_->w) / CANVAS_WIDTH;
        return true;
    }

    // Red, green and blue (0-255) at a canvas point.
    std::array<int, 3> At(Vector2 canvasPoint) const {
        const int x = static_cast<int>(canvasPoint.x * scale_), y = static_cast<int>(canvasPoint.y * scale_);
        const auto* p = static_cast<const Uint8*>(shot_->pixels) + y * shot_->pitch + x * 4;
        return {p[0], p[1], p[2]};
    }

    const std::string& error() const { return error_; }

private:
    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> shot_{nullptr, SDL_FreeSurface};
    float scale_ = 1.0f;
    std::string error_;
};

}  // namespace rh
