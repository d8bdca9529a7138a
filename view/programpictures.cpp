#include "view/programpictures.h"

#include "view/art/programart.h"

namespace pulograd {

ProgramPictures DrawProgramPictures() {
    ProgramPictures pictures;
    PictureLists& lists = pictures.lists;
    lists.blAlpha = {art::BoardPicture(), art::MovingPawnMask(), art::HomePawnMask()};
    for (int colour = 1; colour <= 4; ++colour) {
        lists.blPion[static_cast<std::size_t>(colour)] = {
            art::StandingPawn(colour), art::MovingPawn(colour), art::HomePawn(colour)};
    }
    lists.blZar[0] = art::DieMask();
    for (int pips = 1; pips <= 6; ++pips) {
        lists.blZar[static_cast<std::size_t>(pips)] = art::DieFace(pips);
    }
    for (int digit = 1; digit <= 3; ++digit) {
        lists.blNumbers[static_cast<std::size_t>(digit - 1)] = art::PlaceDigit(digit);
    }
    pictures.blOver = {art::WinPicture(), art::OtherEndingPicture()};
    pictures.icon = art::ProgramIcon(256);
    return pictures;
}

} // namespace pulograd
