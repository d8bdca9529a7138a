// Пулоград: the title picture for three seconds, then the main window.

#include "app/startup.h"

int main(int argc, char** argv) {
    return pulograd::RunPulograd(argc, argv);
}
