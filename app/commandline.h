#pragma once

#include <QString>
#include <QStringList>

namespace pulograd {

// What the command line asks of the program: to start the game, or to print a text and end.
struct CommandLineAnswer {
    bool startGame = true;
    int exitCode = 0;
    // For standard output, or for standard error when the command line was a mistake.
    QString text;
    bool mistake = false;
};

// Reads the program's arguments, its own name first. --help and --version are answered with a
// text, in Bulgarian once Qt's Bulgarian texts are installed; an option or argument the program
// does not know is a mistake.
CommandLineAnswer ReadCommandLine(const QStringList& arguments);

} // namespace pulograd
