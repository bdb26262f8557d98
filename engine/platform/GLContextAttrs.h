// The GL context attributes the game asks for before the platform makes the surface.
#pragma once

namespace engine {

// Bits per channel and of the depth and stencil buffers.
struct GLContextAttrs {
    int redBits = 8;
    int greenBits = 8;
    int blueBits = 8;
    int alphaBits = 8;
    int depthBits = 24;
    int stencilBits = 8;
    constexpr bool operator==(const GLContextAttrs&) const = default;
};

}  // namespace engine
