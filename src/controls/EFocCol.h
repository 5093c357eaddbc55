#pragma once

#include <QFlags>
#include <QString>
#include <QStringList>
#include <optional>

// Which control the focus colour highlights.
namespace qarn::controls {

enum class TEvFocusControl {
    fcEdit = 0x01,
    fcMemo = 0x02,
    fcComboBox = 0x04,
    fcListBox = 0x08,
    fcRichEdit = 0x10,
    fcTreeView = 0x20,
    fcListView = 0x40,
};
Q_DECLARE_FLAGS(TEvFocusControls, TEvFocusControl)
Q_DECLARE_OPERATORS_FOR_FLAGS(TEvFocusControls)

inline constexpr TEvFocusControls kControlesPadrao = TEvFocusControl::fcEdit | TEvFocusControl::fcMemo |
                                                     TEvFocusControl::fcComboBox | TEvFocusControl::fcListBox |
                                                     TEvFocusControl::fcRichEdit;

// The control that has just received the focus, as the component sees it.
struct ControleFocado {
    std::optional<TEvFocusControl> tipo;  // none for kinds the component does not know
    QString nomeClasse;
    int tag = 0;
    bool destruindo = false;
};

struct RegrasFoco {
    bool ChangeColor = true;
    bool ChangeFont = true;
    TEvFocusControls Controls = kControlesPadrao;
    QStringList SpecialControls;
    int SkipTag = 0;
};

// True when the control is to be highlighted (before the OnChangeControl event has its say).
bool deveDestacar(const ControleFocado& controle, const RegrasFoco& regras);

}  // namespace qarn::controls
