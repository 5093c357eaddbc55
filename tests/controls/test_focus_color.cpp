/*
 * Table-driven test of deveDestacar, the pure rule that decides whether a focused control is
 * highlighted. It takes a ControleFocado (kind, class name, tag, being destroyed) and the
 * RegrasFoco settings. Edits are highlighted by default, while tree and list views are highlighted
 * only when their kind is in Controls. A control with no kind counts only when its class is named
 * in SpecialControls, matched ignoring case. SkipTag, a control being destroyed, and rules that
 * change neither colour nor font each refuse.
 */
#include "controls/EFocCol.h"

#include <gtest/gtest.h>

using namespace qarn::controls;

TEST(FocusColor, WhichControlsAreHighlighted)
{
    RegrasFoco especiais;
    especiais.SpecialControls = {QStringLiteral("QTableView")};
    RegrasFoco pulaTag;
    pulaTag.SkipTag = 7;
    RegrasFoco semMudanca;
    semMudanca.ChangeColor = false;
    semMudanca.ChangeFont = false;
    RegrasFoco soArvores;
    // Controls holds only the tree-view kind, so edits are not part of this rule set.
    soArvores.Controls = TEvFocusControl::fcTreeView;

    struct Caso {
        const char* nome;
        ControleFocado controle;
        RegrasFoco regras;
        bool destaca;
    };
    // Tag 0 never matches, because the default SkipTag is not 0.
    const Caso casos[] = {
        {"edit", {TEvFocusControl::fcEdit, QStringLiteral("QLineEdit"), 0, false}, {}, true},
        {"tree view by default", {TEvFocusControl::fcTreeView, QStringLiteral("QTreeView"), 0, false}, {}, false},
        {"list view by default", {TEvFocusControl::fcListView, QStringLiteral("QTreeWidget"), 0, false}, {}, false},
        {"tree view when asked", {TEvFocusControl::fcTreeView, QStringLiteral("QTreeView"), 0, false}, soArvores, true},
        {"button", {std::nullopt, QStringLiteral("QPushButton"), 0, false}, {}, false},
        {"special class, any case", {std::nullopt, QStringLiteral("qtableview"), 0, false}, especiais, true},
        {"tag equal to SkipTag", {TEvFocusControl::fcEdit, QStringLiteral("QLineEdit"), 7, false}, pulaTag, false},
        {"other tag", {TEvFocusControl::fcEdit, QStringLiteral("QLineEdit"), 6, false}, pulaTag, true},
        {"tag 0 never skips", {TEvFocusControl::fcEdit, QStringLiteral("QLineEdit"), 0, false}, {}, true},
        {"being destroyed", {TEvFocusControl::fcEdit, QStringLiteral("QLineEdit"), 0, true}, {}, false},
        {"nothing to change", {TEvFocusControl::fcEdit, QStringLiteral("QLineEdit"), 0, false}, semMudanca, false},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(deveDestacar(c.controle, c.regras), c.destaca) << c.nome;
}
