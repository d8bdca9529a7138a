#pragma once

class QCoreApplication;

namespace pulograd {

// Puts Qt's own texts into Bulgarian: the buttons of message boxes, the file dialogs and the
// command line's help, from the catalogue Qt keeps with its translations. The default locale
// becomes Bulgarian too, for the dates and sizes the dialogs show. False when the catalogue is
// missing: those texts then stay English.
bool InstallBulgarianQt(QCoreApplication& application);

} // namespace pulograd
