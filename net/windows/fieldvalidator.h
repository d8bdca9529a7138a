#pragma once

#include <QValidator>

namespace pulograd {

// Keeps "+" and ";" out of an edit that holds a field of a table message: a typed one is dropped
// and a pasted text loses them. With a length limit, what does not fit is cut from the text just
// put in, after the cleaning, so a pasted name keeps as much of itself as fits.
class FieldValidator : public QValidator {
  public:
    // `maxLength` 0: no limit.
    explicit FieldValidator(qsizetype maxLength, QObject* parent = nullptr);

    State validate(QString& input, int& position) const override;

  private:
    qsizetype maxLength_;
};

} // namespace pulograd
