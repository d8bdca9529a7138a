#pragma once

#include <QByteArray>
#include <QImage>
#include <array>

// Every picture of the program, drawn by code. All images are QImage::Format_ARGB32_Premultiplied.
// Colours are the seat colours: 1 red, 2 yellow, 3 green, 4 blue. Sizes are in picture pixels;
// a picture drawn at a resolution holds that many device pixels to the picture pixel (its device
// pixel ratio), so that it stays sharp where it is shown magnified or on a dense screen.
namespace pulograd::art {

// The unturned 550 by 550 board, fully opaque; pixel (1, 1) is the background colour. Each
// seat's yard, start square and home row carry its colour's shape unless `colourMarks` is false.
QImage BoardPicture(double resolution = 1.0, bool colourMarks = true);

// The pawns carry their colour's shape on the head unless `colourMarks` is false.
// 30 by 30; alpha only 0 or 255, so presses can be tested against it pixel by pixel.
QImage StandingPawn(int colour, double resolution = 1.0, bool colourMarks = true);
// 30 by 36: the pawn in the lower 30 by 30 with a grey trail above it, travelling downwards.
QImage MovingPawn(int colour, double resolution = 1.0, bool colourMarks = true);
// 25 by 25: the small pawn for the home slots at the centre.
QImage HomePawn(int colour, double resolution = 1.0, bool colourMarks = true);
// White where MovingPawn is fully opaque, black elsewhere.
QImage MovingPawnMask(double resolution = 1.0);
// White where HomePawn is fully opaque, black elsewhere.
QImage HomePawnMask(double resolution = 1.0);

// 35 by 35: white where the die faces are fully opaque, black at their soft shadow.
QImage DieMask(double resolution = 1.0);
// 35 by 35, pips 1 to 6, with a soft shadow along the right and bottom edges.
QImage DieFace(int pips, double resolution = 1.0);

// 30 by 55, digit 1 to 3 in dark ink on the board's background colour, fully opaque.
QImage PlaceDigit(int digit, double resolution = 1.0);

// 50 by 50: a ring of warm light for around a standing pawn, centred, the pawn drawn over it.
QImage HintGlow(double resolution = 1.0);

// The marks of the turn and of the move, all centred on what they mark.
// 60 by 60: the light under the die spot of the colour to move.
QImage TurnLight(double resolution = 1.0);
// 40 by 40: a ring just outside a standing pawn that can move.
QImage MovableMark(double resolution = 1.0);
// 50 by 50: the ring and corner brackets round the selected pawn, outside its rim.
QImage SelectionMark(double resolution = 1.0);
// 40 by 40: where the selected pawn would land; a spiked burst when the landing sends others
// home.
QImage LandingMark(bool captures, double resolution = 1.0);
// 40 by 40: the "not this one" sign over a pressed pawn that cannot move.
QImage RefusedMark(double resolution = 1.0);

// The title's size in picture pixels.
inline constexpr QSize TitleSize(400, 400);
// TitleSize, opaque: the title shown at start-up.
QImage TitlePicture(double resolution = 1.0);
// 400 by 400, opaque: the human has finished first.
QImage WinPicture(double resolution = 1.0);
// 400 by 400, opaque: every other ending.
QImage OtherEndingPicture(double resolution = 1.0);
// `size` by `size` with alpha: the window's and the desktop menu's icon.
QImage ProgramIcon(int size);
// The same icon as a scalable SVG document, for the icon theme's scalable size.
QByteArray ProgramIconSvg();
// The icon sizes the desktop's icon theme is given.
inline constexpr std::array<int, 6> IconSizes{16, 32, 48, 64, 128, 256};

} // namespace pulograd::art
