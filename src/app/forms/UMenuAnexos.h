#pragma once

#include "analytics/forms/Intercept_TForm.h"

#include <QWidget>

class QLabel;
class QToolButton;
class QTreeWidget;

namespace qarn::app {

// The statement list, a child window of the frame: a click opens the statement window of the
// selected row and ticks the row.
class TFrmMenuAnexos final : public analytics::TForm {
    Q_OBJECT
public:
    explicit TFrmMenuAnexos(QWidget* parent = nullptr);
    ~TFrmMenuAnexos() override;

    QTreeWidget* lista() const { return ListView1; }
    void ListView1Click();
    // Opens the spreadsheet's address in the system's web browser.
    void RzURLLabel1Click();
    void spHelpClick();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    QTreeWidget* ListView1;
    QLabel* RzURLLabel1;
    QToolButton* spHelp;
};

extern TFrmMenuAnexos* FrmMenuAnexos;

// The address of the audit court's spreadsheet of the 2021 health statement.
extern const QString kEnderecoPlanilha;

}  // namespace qarn::app
