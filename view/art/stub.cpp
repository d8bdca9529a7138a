/*
 * Hands out pictures under the drawing functions' names without drawing any: board, pawns, masks,
 * die and digits come from one shared set built by the test pictures, and the title, ending and
 * icon pictures are plain single-colour fills.
 */
#include "view/art/programart.h"
#include "tests/view/testpictures.h"
namespace pulograd::art {
// Built on the first call and kept afterwards.
static const PictureLists& L() { static PictureLists l = pulograd::testing::TestPictures(); return l; }
QImage BoardPicture() { return L().blAlpha[0]; }
QImage StandingPawn(int c) { return L().blPion[c][0]; }
QImage MovingPawn(int c) { return L().blPion[c][1]; }
QImage HomePawn(int c) { return L().blPion[c][2]; }
QImage MovingPawnMask() { return L().blAlpha[1]; }
QImage HomePawnMask() { return L().blAlpha[2]; }
QImage DieMask() { return L().blZar[0]; }
QImage DieFace(int p) { return L().blZar[p]; }
// Digits count from 1 and the list from 0.
QImage PlaceDigit(int d) { return L().blNumbers[d-1]; }
QImage TitlePicture() { return pulograd::testing::Filled(400,400,qRgb(200,0,0)); }
QImage WinPicture() { return pulograd::testing::Filled(400,400,qRgb(0,200,0)); }
QImage OtherEndingPicture() { return pulograd::testing::Filled(400,400,qRgb(0,0,200)); }
QImage ProgramIcon() { return pulograd::testing::Filled(256,256,qRgb(0,0,200)); }
}
