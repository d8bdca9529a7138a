#pragma once

#include <QDialog>

namespace pulograd {

// The window the About heading opens: the program's icon, name and version, its licence, and the
// links of the "Лично" menu (the web site, where to tell of a fault, the mail addresses), which
// open in the desktop's own programs.
class AboutWindow : public QDialog {
  public:
    explicit AboutWindow(QWidget* parent = nullptr);
};

} // namespace pulograd
