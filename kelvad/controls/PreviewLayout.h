#pragma once
// The geometry of the own-skin previews, without a display: where a covering background is
// cut, how large the start page's logo and left menu strip are drawn. Sizes of 0 never divide:
// they give empty boxes.

#include <cstdint>

#include "vanto/data/Rect.h"

// The background drawn so that it covers the client: scaled by min(bw / cw, bh / ch), drawn at
// ((cw - drawn width) x position, (ch - drawn height) x position), truncated. Empty when either
// size is empty.
vanto::CRect coverBackgroundRect(vanto::CSize background, vanto::CSize client, double position);
// The first-paint scale of the mock-up: min(cw / bw, ch / bh); -1 when the background is empty.
double previewScaleFor(vanto::CSize background, vanto::CSize client);
// The start page's top image at the top right corner, its size times the scale (truncated).
vanto::CRect topImageRect(vanto::CSize image, vanto::CSize client, double scale);
// The width of the left menu strip of the full preview: image width x scale, then
// x DPI / 96 when the first monitor's DPI is not 96 (each truncated).
std::int32_t fullLeftMenuWidth(std::int32_t imageWidth, double scale, std::int32_t monitorDpi);
// The width of the left menu strip of the image-only preview: client height / scaled half
// height x scaled half width (the halves scaled to the DPI); 0 for an image of no height.
std::int32_t imageOnlyLeftMenuWidth(vanto::CSize image, std::int32_t clientHeight,
                                    std::int32_t dpi);
