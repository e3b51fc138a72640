#pragma once

#include <QValidator>

#include "VexoKesraCore/Models/TextLengthLimit.hpp"

class QLineEdit;

namespace vexo {

/// Holds a line edit to a `TextLengthLimit`, counted in characters as the user sees them (a
/// field's own maximum length counts UTF-16 units and may cut an emoji in half). Typing past the
/// limit adds nothing; text put in at the end (a paste, a set text) is cut to fit; an insertion
/// elsewhere that would push the text past the limit is refused, so the text already there stays.
class KesraTextLengthValidator : public QValidator {
public:
    KesraTextLengthValidator(TextLengthLimit limit, QObject* parent = nullptr);

    /// Installs a validator of `limit` on `field`, owned by the field.
    static void install(QLineEdit& field, TextLengthLimit limit);

    TextLengthLimit limit() const { return limit_; }
    State validate(QString& input, int& position) const override;

private:
    TextLengthLimit limit_;
};

}  // namespace vexo
