#pragma once

#include <array>

#include <QWidget>

#include "VexoKit/Cloud/VexoAIProvider.hpp"

class QLabel;
class QLineEdit;

namespace vexo {

class VexoAIDisclosureCard;
class VexoAITileButton;
class VexoAIUnifiedSettingsCard;
class VexoAIWrappedText;
class VexoGlassSymbolButton;
class VexoStyledButton;
class VexoSymbolLabel;

/// The card's fourth section, collapsed at first: the provider tiles (credits, own key, local
/// Ollama), and for the own-key provider the key field with Save and Clear, or for the credits
/// provider a line on the account.
class VexoAIOwnKeySection : public QWidget {
public:
    explicit VexoAIOwnKeySection(VexoAIUnifiedSettingsCard& card, QWidget* parent = nullptr);

    void refresh();

    VexoAIDisclosureCard* disclosure() const { return disclosure_; }
    VexoAITileButton* providerTile(VexoAIProvider provider) const;
    QLineEdit* keyField() const { return keyField_; }
    VexoStyledButton* saveButton() const { return save_; }
    VexoStyledButton* clearButton() const { return clear_; }
    VexoGlassSymbolButton* connectButton() const { return connect_; }
    QWidget* keyPart() const { return keyPart_; }
    QWidget* creditsPart() const { return creditsPart_; }
    QLabel* feedbackLabel() const { return feedback_; }
    VexoSymbolLabel* savedBadge() const { return saved_; }

private:
    VexoAIUnifiedSettingsCard& card_;
    VexoAIDisclosureCard* disclosure_;
    VexoAIWrappedText* intro_;
    VexoGlassSymbolButton* connect_ = nullptr;
    struct Tile {
        VexoAIProvider provider;
        VexoAITileButton* button;
        QLabel* icon;
        QLabel* check;
        QLabel* title;
        QLabel* subtitle;
    };
    std::array<Tile, 3> tiles_{};
    QWidget* keyPart_;
    QLabel* keyHeader_;
    VexoSymbolLabel* saved_;
    QLineEdit* keyField_;
    VexoStyledButton* save_;
    VexoStyledButton* clear_;
    QLabel* feedback_;
    QWidget* creditsPart_;
    QLabel* creditsIcon_;
    VexoAIWrappedText* creditsText_;
};

}  // namespace vexo
