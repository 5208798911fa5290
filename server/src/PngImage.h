#pragma once

#include <cstdint>
#include <string>

namespace server {

// A PNG file of one colour (8-bit RGB), written without compression: the site's pictures are
// made by the server itself.
std::string solidPng(int width, int height, std::uint8_t red, std::uint8_t green, std::uint8_t blue);

} // namespace server
