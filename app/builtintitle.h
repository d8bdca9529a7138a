#pragma once

#include <QImage>
#include <optional>

namespace pulograd {

// The title picture drawn when the program was built, for the densities most screens have, so
// that even the very first start shows it at once; empty for any other density.
std::optional<QImage> BuiltInTitle(double density);

} // namespace pulograd
