#pragma once

#include <QDialog>

class QButtonGroup;
class QPushButton;

namespace qarn::windows {

// Where statement 2 takes its forecast values from; "Sair" stores the choice and closes.
class TfrmParamentros final : public QDialog {
    Q_OBJECT
public:
    explicit TfrmParamentros(QWidget* parent = nullptr);

    QButtonGroup* RadioGroup1;
    void Button1Click();

protected:
    void showEvent(QShowEvent* evento) override;
    void reject() override;
    void closeEvent(QCloseEvent* evento) override;

private:
    QPushButton* Button1;
    bool saindo_ = false;
};

}  // namespace qarn::windows
