#pragma once
// Forms are laid out in twips as designed; the screen counts pixels. At
// 96 dpi a pixel is 15 twips.
#include <QtGlobal>

constexpr int kTwipsPerPixel = 15;

inline int TwipsToPx(double twips) { return qRound(twips / kTwipsPerPixel); }
inline int PxToTwips(int px) { return px * kTwipsPerPixel; }
