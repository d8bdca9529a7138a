/*
 * Fills the picture lists slot by slot from the art functions, all at one resolution, and bundles
 * them with the program icon. The slot order is a contract: the board view picks pictures by fixed
 * index, so a change of order here changes what it shows.
 */
#include "view/programpictures.h"

#include "view/art/programart.h"

namespace pulograd {

PictureLists DrawPictureLists(double resolution, bool colourMarks) {
    PictureLists lists;
    lists.blAlpha = {art::BoardPicture(resolution, colourMarks), art::MovingPawnMask(resolution),
                     art::HomePawnMask(resolution)};
    for (int colour = 1; colour <= 4; ++colour) {
        // Indexed by the colour itself, so slot 0 is not filled here; within a colour the order is
        // standing, moving, home.
        lists.blPion[static_cast<std::size_t>(colour)] = {
            art::StandingPawn(colour, resolution, colourMarks),
            art::MovingPawn(colour, resolution, colourMarks),
            art::HomePawn(colour, resolution, colourMarks)};
    }
    lists.blZar[0] = art::DieMask(resolution);
    for (int pips = 1; pips <= 6; ++pips) {
        lists.blZar[static_cast<std::size_t>(pips)] = art::DieFace(pips, resolution);
    }
    for (int digit = 1; digit <= 3; ++digit) {
        lists.blNumbers[static_cast<std::size_t>(digit - 1)] = art::PlaceDigit(digit, resolution);
    }
    lists.blHint = art::HintGlow(resolution);
    // Same order as MarkPicture in the board view.
    lists.blMarks = {art::TurnLight(resolution),         art::MovableMark(resolution),
                     art::SelectionMark(resolution),     art::LandingMark(false, resolution),
                     art::LandingMark(true, resolution), art::RefusedMark(resolution)};
    return lists;
}

ProgramPictures DrawProgramPictures(double resolution, bool colourMarks) {
    ProgramPictures pictures;
    pictures.lists = DrawPictureLists(resolution, colourMarks);
    pictures.colourMarks = colourMarks;
    pictures.icon = art::ProgramIcon(256);
    return pictures;
}

} // namespace pulograd
