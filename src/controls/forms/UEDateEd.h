#pragma once

#include "controls/EDateEd.h"

#include <QDate>
#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <functional>

class QLabel;
class QTableWidget;
class QToolButton;
class QFrame;

namespace qarn::controls {

// A one-line date field: typed through a mask, completed or refused when left, with an optional
// calendar button. Without the focus it shows the date, or nothing for the empty date.
class TEvDateEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TEvDateEdit(QWidget* parent = nullptr);

    QDate DateValue() const { return FDate; }
    void setDateValue(const QDate& data);
    QString DateText() const;
    void setDateText(const QString& texto);
    bool DateEmpty() const { return !FDate.isValid(); }

    bool Century() const { return regras_.Century; }
    void setCentury(bool century);
    int OverCentury() const { return regras_.OverCentury; }
    void setOverCentury(int valor) { regras_.OverCentury = valor; }
    bool AssumeDefault() const { return assumeDefault_; }
    void setAssumeDefault(bool valor) { assumeDefault_ = valor; }
    QChar BaseChar() const { return baseChar_; }
    void setBaseChar(QChar c);
    bool ShowButton() const { return showButton_; }
    void setShowButton(bool mostra);
    bool EnabledBtn() const;
    void setEnabledBtn(bool habilitado);
    void setHintBtn(const QString& dica);
    void setGlyph(const QPixmap& glyph);
    bool AutoHideCalendar() const { return autoHideCalendar_; }
    void setAutoHideCalendar(bool valor) { autoHideCalendar_ = valor; }

    // Replaces the button's default action, opening the calendar.
    std::function<void()> OnBtnClick;
    // Called when a date is refused on leaving; without it the system beeps.
    std::function<void()> OnDateError;

    void ShowCalendar();
    bool editando() const { return FFocused; }

protected:
    void focusInEvent(QFocusEvent* evento) override;
    void focusOutEvent(QFocusEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;

private:
    void entraEdicao();
    void saiDoCampo();
    void escreveTexto(const QString& texto);
    void aoEditar(const QString& texto);
    void botaoClicado();
    void posicionaBotao();

    RegrasData regras_;
    QDate FDate;
    bool FFocused = false;
    bool montandoMascara_ = false;
    bool assumeDefault_ = true;
    QChar baseChar_ = QLatin1Char('_');
    bool showButton_ = false;
    bool autoHideCalendar_ = true;
    QToolButton* botao_;
};

// The month calendar of the date edits; one window for the whole program.
class TFrmDateEdCal final : public QDialog {
    Q_OBJECT
public:
    static TFrmDateEdCal& instancia();

    void abre(TEvDateEdit* dono, const QDate& ativa);
    QDate dataAtiva() const { return ativa_; }
    QTableWidget* grade() const { return StrGrid; }
    void passoMes(int sentido, Qt::KeyboardModifiers modificadores);

protected:
    void keyPressEvent(QKeyEvent* evento) override;
    void changeEvent(QEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    explicit TFrmDateEdCal(QWidget* parent = nullptr);
    void preencheMes();
    void selecionaAtiva();
    void celulaEscolhida(int linha, int coluna);
    void confirma();
    void pintaTitulo(bool ativo);

    QFrame* PanMonth;
    QLabel* titulo_;
    QToolButton* BtnClose;
    QToolButton* anterior_;
    QToolButton* proximo_;
    QTableWidget* StrGrid;
    QPointer<TEvDateEdit> dono_;
    QDate ativa_;
    bool movendoSelecao_ = false;
    QPoint ultimoMouse_;
};

}  // namespace qarn::controls
