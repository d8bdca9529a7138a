/*
 * Hands out title pictures linked into the program as raw pixels, for densities 1 and 2. The
 * assembler copies two files into read-only data, each between a start and an end label;
 * BuiltInTitle picks a pair, checks its length and makes a QImage of it. Nothing is read from disk
 * or decoded at run time.
 */
#include "app/builtintitle.h"

#include "view/art/programart.h"

#include <cmath>
#include <cstddef>

// The pixels pulograd-titlepixels wrote while the program was built, carried in its read-only
// data.
#define PULOGRAD_CARRIED_PIXELS(name, file)                                                        \
    ".pushsection .rodata\n"                                                                       \
    ".balign 16\n"                                                                                 \
    ".globl " name "\n"                                                                            \
    ".hidden " name "\n" name ":\n"                                                                \
    ".incbin \"" file "\"\n"                                                                       \
    ".globl " name "_end\n"                                                                        \
    ".hidden " name "_end\n" name "_end:\n"                                                        \
    ".popsection\n"

// Both file macros must expand to string literals, since they are joined to the assembler text
// around them.
asm(PULOGRAD_CARRIED_PIXELS("pulograd_title_100", PULOGRAD_TITLE_PIXELS_100)
        PULOGRAD_CARRIED_PIXELS("pulograd_title_200", PULOGRAD_TITLE_PIXELS_200));

extern "C" {
// Declared as arrays, so each name is itself the label's address; a pointer would take the first
// pixels for an address.
extern const unsigned char pulograd_title_100[];
extern const unsigned char pulograd_title_100_end[];
extern const unsigned char pulograd_title_200[];
extern const unsigned char pulograd_title_200_end[];
}

namespace pulograd {

std::optional<QImage> BuiltInTitle(double density) {
    const unsigned char* pixels = nullptr;
    const unsigned char* end = nullptr;
    // An exact comparison works because 1 and 2 have exact binary forms; 1.25 or 1.5 gets no
    // picture.
    if (density == 1.0) {
        pixels = pulograd_title_100;
        end = pulograd_title_100_end;
    } else if (density == 2.0) {
        pixels = pulograd_title_200;
        end = pulograd_title_200_end;
    } else {
        return std::nullopt;
    }
    const int width = static_cast<int>(std::lround(art::TitleSize.width() * density));
    const int height = static_cast<int>(std::lround(art::TitleSize.height() * density));
    // Four bytes a pixel and no padding between rows. Pixels built for another title size are
    // refused here, before QImage could read past their end.
    if (end - pixels != static_cast<std::ptrdiff_t>(width) * height * 4) {
        return std::nullopt;
    }
    // Copied, as the picture's density is set: the carried pixels stay read-only.
    QImage title =
        QImage(pixels, width, height, width * 4, QImage::Format_ARGB32_Premultiplied).copy();
    title.setDevicePixelRatio(density);
    return title;
}

} // namespace pulograd
