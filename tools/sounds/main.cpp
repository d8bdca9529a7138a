// pulograd-sounds: writes the game's four sound cues, 1.wav to 4.wav, into a directory.

#include "view/sound/cuesynth.h"

#include <iostream>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: pulograd-sounds OUTDIR\n";
        return 2;
    }
    if (!pulograd::sound::WriteCueFiles(argv[1])) {
        std::cerr << "pulograd-sounds: could not write the sound files into " << argv[1] << "\n";
        return 1;
    }
    return 0;
}
