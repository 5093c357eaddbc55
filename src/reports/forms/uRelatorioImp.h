#pragma once

#include "reports/UdmRelatorios.h"

#include <QDialog>
#include <vector>

class QTreeWidget;

namespace qarn::reports {

// The picker: which of several default layouts of a report to print with. A line clicked (or
// chosen and confirmed) closes it; it does not close without a choice.
class TFRelatorioImp : public QDialog {
public:
    explicit TFRelatorioImp(QWidget* parent = nullptr);
    ~TFRelatorioImp() override;

    // Lists the layouts, waits for the choice and returns its index among them.
    size_t escolhe(const std::vector<LayoutGuardado>& padroes);

    void done(int resultado) override;

private:
    QTreeWidget* lvRelatorios;
};

// The global reference of the window, set while it exists.
extern TFRelatorioImp* FRelatorioImp;

}  // namespace qarn::reports
