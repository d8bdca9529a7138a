#pragma once

namespace pulograd {

// A write past the file-size limit (ulimit -f) then fails with EFBIG, which every save reports
// like a full disk, instead of the system ending the program with SIGXFSZ.
void IgnoreFileSizeLimitSignal();

} // namespace pulograd
