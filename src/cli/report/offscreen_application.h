// The drawing commands' application: text rendering needs a GUI application, and the
// offscreen platform needs no display.
#pragma once

#include <QGuiApplication>
#include <memory>

namespace crackdepth::cli {

// A new application on the offscreen platform with the desktop program's font faces, or none
// when one is already running.
std::unique_ptr<QGuiApplication> offscreenApplication();

} // namespace crackdepth::cli
