/*
 * TEvDateEdit keeps its date in FDate next to the line edit's text and moves between two states
 * marked by FFocused. On focus-in, entraEdicao puts on an input mask and rewrites the text in
 * editing form; on leaving, saiDoCampo lets aoSair complete or refuse the text, then takes the
 * mask off and reads the date again. montandoMascara_ is raised around every text change the code
 * makes itself, so aoEditar only reads text the user typed. The button or the "c" key opens
 * TFrmDateEdCal, one shared frameless dialog that fills a grid around a date, follows the chosen
 * day in ativa_ and hands it back to its owner through setDateValue when confirmed.
 */
#include "controls/forms/UEDateEd.h"

#include <QApplication>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace qarn::controls {

namespace {

// Grid cell size in pixels; the dialog's fixed size at the end of its constructor is worked out
// from these two and the grid's row and column counts.
constexpr int kLarguraCelula = 30;
constexpr int kAlturaCelula = 16;

// The picture of the calendar button: a small sheet with its grid of days.
QPixmap glyphCalendario()
{
    // Also the picture setGlyph falls back to when it is given a null pixmap.
    QPixmap p(14, 14);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setPen(QColor(60, 60, 60));
    g.setBrush(Qt::white);
    g.drawRect(1, 2, 12, 11);
    g.fillRect(2, 3, 11, 3, QColor(176, 32, 32));
    // Three columns (x 3, 6, 9) by three rows (y 7, 9, 11) of dots under the coloured band.
    for (int x = 3; x <= 11; x += 3)
        for (int y = 7; y <= 11; y += 2)
            g.drawPoint(x, y);
    return p;
}

}  // namespace

// The button starts hidden, as showButton_ is false, and takes no focus, so clicking it never
// moves the focus out of the field and never sets off saiDoCampo.
TEvDateEdit::TEvDateEdit(QWidget* parent) : QLineEdit(parent), botao_(new QToolButton(this))
{
    botao_->setObjectName(QStringLiteral("btnCalendario"));
    botao_->setIcon(glyphCalendario());
    botao_->setCursor(Qt::ArrowCursor);
    botao_->setFocusPolicy(Qt::NoFocus);
    botao_->setAutoRaise(false);
    botao_->hide();
    connect(botao_, &QToolButton::clicked, this, &TEvDateEdit::botaoClicado);
    // Keeps FDate in step with what the user types; programmatic changes are screened out in
    // aoEditar.
    connect(this, &QLineEdit::textChanged, this, &TEvDateEdit::aoEditar);
    setMaxLength(10);
}

void TEvDateEdit::setDateValue(const QDate& dataNova)
{
    FDate = dataNova;
    // An invalid date outside editing drops the mask, so the field holds exactly the text
    // formataDataEd gives instead of that text forced through the mask.
    if (!dataNova.isValid() && !FFocused)
        setInputMask(QString());
    // Through escreveTexto, so aoEditar does not read the new text back and overwrite the FDate
    // just set.
    escreveTexto(formataDataEd(dataNova, regras_.Century));
    if (hasFocus())
        selectAll();
}

QString TEvDateEdit::DateText() const
{
    // For an empty date, the text textoVazio gives for the current century setting rather than a
    // formatted date.
    return DateEmpty() ? textoVazio(regras_.Century) : formataDataEd(FDate, regras_.Century);
}

void TEvDateEdit::setDateText(const QString& texto)
{
    // Read against today's date and the current rules, then passed through setDateValue, so the
    // field shows the reformatted date and not the raw string.
    setDateValue(leTexto(texto, QDate::currentDate(), regras_));
}

void TEvDateEdit::setCentury(bool century)
{
    regras_.Century = century;
    // Cleared so that entraEdicao builds the mask again for the new century width; while focused
    // this happens at once, otherwise only the shown text is rewritten.
    FFocused = false;
    if (hasFocus())
        entraEdicao();
    else
        setDateValue(FDate);
}

void TEvDateEdit::setBaseChar(QChar c)
{
    // A null character is ignored and the current placeholder stays.
    if (c.isNull())
        return;
    baseChar_ = c;
    FFocused = false;
    if (hasFocus())
        entraEdicao();
}

void TEvDateEdit::setShowButton(bool mostra)
{
    showButton_ = mostra;
    botao_->setVisible(mostra);
    // Also resets the text margins, so hidden buttons leave no reserved space.
    posicionaBotao();
}

bool TEvDateEdit::EnabledBtn() const
{
    return botao_->isEnabled();
}

void TEvDateEdit::setEnabledBtn(bool habilitado)
{
    botao_->setEnabled(habilitado);
}

void TEvDateEdit::setHintBtn(const QString& dica)
{
    botao_->setToolTip(dica);
}

void TEvDateEdit::setGlyph(const QPixmap& glyph)
{
    botao_->setIcon(glyph.isNull() ? glyphCalendario() : glyph);
}

void TEvDateEdit::escreveTexto(const QString& texto)
{
    // Only a guarded setText; FDate is left to the caller.
    montandoMascara_ = true;
    setText(texto);
    montandoMascara_ = false;
}

void TEvDateEdit::aoEditar(const QString& texto)
{
    if (montandoMascara_)
        return;
    // Runs on every keystroke, so DateValue reflects whatever leTexto makes of a half-typed text.
    FDate = leTexto(texto, QDate::currentDate(), regras_);
}

void TEvDateEdit::entraEdicao()
{
    montandoMascara_ = true;
    // The date is read from the text before clear() wipes it.
    const QDate lida = leTexto(text(), QDate::currentDate(), regras_);
    // Cleared before the mask goes on, so the old unmasked text is not fitted into the new mask.
    clear();
    setInputMask(mascaraEdicao(regras_.Century, baseChar_));
    setText(formataDataEd(lida, regras_.Century));
    montandoMascara_ = false;
    // Set after the guard drops because setText under the guard did not update FDate.
    FDate = lida;
    // Marks editing: focusInEvent enters only when this is false, so coming back after a refusal
    // or from the calendar keeps the typed text.
    FFocused = true;
    selectAll();
}

void TEvDateEdit::focusInEvent(QFocusEvent* evento)
{
    if (!FFocused)
        entraEdicao();
    QLineEdit::focusInEvent(evento);
    // After the mouse press that gave the focus, which would place the caret.
    QTimer::singleShot(0, this, [this] {
        if (hasFocus())
            selectAll();
    });
}

void TEvDateEdit::focusOutEvent(QFocusEvent* evento)
{
    // Base handling first, so the field already counts as unfocused when saiDoCampo runs.
    QLineEdit::focusOutEvent(evento);
    // Another window taking the activation (the calendar, a message) is no leaving of the field.
    if (evento->reason() == Qt::ActiveWindowFocusReason || evento->reason() == Qt::PopupFocusReason)
        return;
    saiDoCampo();
}

void TEvDateEdit::saiDoCampo()
{
    // Not editing, for instance a second focus-out after a completed exit: nothing to do.
    if (!FFocused)
        return;
    const ResultadoSaida r = aoSair(text(), QDate::currentDate(), regras_, assumeDefault_);
    // On a refusal FFocused stays true and the text and mask are kept; the focus is given back
    // from a queued call, after the focus change under way has finished.
    if (r.saida == Saida::Recusada) {
        if (OnDateError)
            OnDateError();
        else
            QApplication::beep();
        QTimer::singleShot(0, this, [this] {
            setFocus(Qt::OtherFocusReason);
            selectAll();
        });
        return;
    }
    // Accepted: leave editing, drop the mask, write the completed text under the guard and read
    // FDate from that final text.
    FFocused = false;
    montandoMascara_ = true;
    setInputMask(QString());
    setText(r.texto);
    montandoMascara_ = false;
    FDate = leTexto(r.texto, QDate::currentDate(), regras_);
    update();
}

void TEvDateEdit::keyPressEvent(QKeyEvent* evento)
{
    // Return, Enter and Escape are ignored so they reach the parent window.
    switch (evento->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        evento->ignore();  // the window's default and cancel buttons
        return;
    default:
        break;
    }
    const QString texto = evento->text();
    // "c" or "C" opens the calendar only while the button is enabled, but it is accepted either
    // way, so the letter is never typed.
    if (texto.compare(QLatin1String("c"), Qt::CaseInsensitive) == 0) {
        if (EnabledBtn())
            botaoClicado();
        evento->accept();
        return;
    }
    // A period is replaced by kSeparador, so "." can be typed as the date separator.
    if (texto == QLatin1String(".")) {
        insert(QString(kSeparador));
        evento->accept();
        return;
    }
    QLineEdit::keyPressEvent(evento);
}

void TEvDateEdit::resizeEvent(QResizeEvent* evento)
{
    QLineEdit::resizeEvent(evento);
    posicionaBotao();
}

void TEvDateEdit::posicionaBotao()
{
    if (!showButton_) {
        setTextMargins(0, 0, 0, 0);
        return;
    }
    // A square of side height - 2, one pixel in from the top and right; e.g. height 22 gives a
    // side of 20 at x = width - 21, and a right text margin of 22 keeps the text clear of it.
    const int lado = height() - 2;
    botao_->setGeometry(width() - lado - 1, 1, lado, lado);
    setTextMargins(0, 0, lado + 2, 0);
}

void TEvDateEdit::botaoClicado()
{
    // A set OnBtnClick replaces the calendar entirely, including for the "c" key.
    if (OnBtnClick)
        OnBtnClick();
    else
        ShowCalendar();
}

void TEvDateEdit::ShowCalendar()
{
    TFrmDateEdCal& cal = TFrmDateEdCal::instancia();
    const QScreen* tela = screen();
    // Without a screen, a 1024 x 768 desktop is assumed.
    const QSize desktop = tela ? tela->availableGeometry().size() : QSize(1024, 768);
    cal.move(calendario::posicao(mapToGlobal(QPoint(0, 0)), size(), cal.size(), desktop));
    // Opens on FDate, or on today for an empty date; abre runs exec, so this call returns only
    // after the calendar closes.
    cal.abre(this, DateEmpty() ? QDate::currentDate() : FDate);
}

// ---------------------------------------------------------------------------------------------

TFrmDateEdCal& TFrmDateEdCal::instancia()
{
    // QPointer, so a destroyed dialog is created anew on the next call; it has no parent and is a
    // top-level window.
    static QPointer<TFrmDateEdCal> unica;
    if (!unica)
        unica = new TFrmDateEdCal();
    return *unica;
}

TFrmDateEdCal::TFrmDateEdCal(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), PanMonth(new QFrame(this)),
      titulo_(new QLabel(PanMonth)), BtnClose(new QToolButton(PanMonth)), anterior_(new QToolButton(PanMonth)),
      proximo_(new QToolButton(PanMonth)), StrGrid(new QTableWidget(calendario::kLinhas, calendario::kColunas, this))
{
    setObjectName(QStringLiteral("FrmDateEdCal"));
    // Closing only hides the single instance, so it is reused.
    setAttribute(Qt::WA_DeleteOnClose, false);
    QFont fonte = font();
    fonte.setPixelSize(10);
    setFont(fonte);

    PanMonth->setObjectName(QStringLiteral("PanMonth"));
    PanMonth->setAutoFillBackground(true);
    PanMonth->setFixedHeight(20);
    titulo_->setObjectName(QStringLiteral("lblMes"));
    QFont negrito = fonte;
    negrito.setBold(true);
    titulo_->setFont(negrito);
    // Title label and panel are filtered so the window can be dragged by them.
    titulo_->installEventFilter(this);
    PanMonth->installEventFilter(this);
    BtnClose->setObjectName(QStringLiteral("BtnClose"));
    BtnClose->setText(QStringLiteral("×"));
    anterior_->setObjectName(QStringLiteral("UpDownMonthAnterior"));
    anterior_->setArrowType(Qt::LeftArrow);
    proximo_->setObjectName(QStringLiteral("UpDownMonthProximo"));
    proximo_->setArrowType(Qt::RightArrow);
    for (QToolButton* b : {BtnClose, anterior_, proximo_}) {
        b->setAutoRaise(true);
        b->setFixedSize(16, 16);
        b->setFocusPolicy(Qt::NoFocus);
    }
    auto* topo = new QHBoxLayout(PanMonth);
    topo->setContentsMargins(4, 1, 2, 1);
    topo->setSpacing(0);
    topo->addWidget(titulo_, 1);
    topo->addWidget(anterior_);
    topo->addWidget(proximo_);
    topo->addWidget(BtnClose);
    connect(BtnClose, &QToolButton::clicked, this, &QDialog::reject);
    // The modifiers held at the click are passed on; what they change is decided by
    // calendario::passo.
    connect(anterior_, &QToolButton::clicked, this, [this] { passoMes(-1, QApplication::keyboardModifiers()); });
    connect(proximo_, &QToolButton::clicked, this, [this] { passoMes(1, QApplication::keyboardModifiers()); });

    StrGrid->setObjectName(QStringLiteral("StrGrid"));
    StrGrid->horizontalHeader()->hide();
    StrGrid->verticalHeader()->hide();
    StrGrid->horizontalHeader()->setMinimumSectionSize(1);
    StrGrid->verticalHeader()->setMinimumSectionSize(1);
    // A little larger than the designed 25 x 15, so the day names are not cut with today's fonts.
    StrGrid->horizontalHeader()->setDefaultSectionSize(kLarguraCelula);
    StrGrid->verticalHeader()->setDefaultSectionSize(kAlturaCelula);
    StrGrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    StrGrid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    StrGrid->setShowGrid(false);
    StrGrid->setTextElideMode(Qt::ElideNone);
    StrGrid->setStyleSheet(QStringLiteral("QTableWidget::item { padding: 0px; }"));
    StrGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StrGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    StrGrid->setFrameStyle(QFrame::NoFrame);
    // Filtered only to record the press position; eventFilter does not drag from the grid.
    StrGrid->viewport()->installEventFilter(this);
    const QPalette sistema = QApplication::palette();
    // Row 0 is the day-name header, enabled but not selectable; celulaEscolhida sends a move onto
    // it back to the active day.
    for (int c = 0; c < calendario::kColunas; ++c) {
        auto* item = new QTableWidgetItem(calendario::nomeCurtoDoDia(c));
        item->setTextAlignment(Qt::AlignCenter);
        item->setFlags(Qt::ItemIsEnabled);
        item->setBackground(sistema.color(QPalette::Button));
        item->setForeground(sistema.color(QPalette::Active, QPalette::Highlight));
        StrGrid->setItem(0, c, item);
    }
    // Ignored while selecionaAtiva moves the selection itself, which would otherwise re-enter
    // celulaEscolhida.
    connect(StrGrid, &QTableWidget::currentCellChanged, this, [this](int linha, int coluna) {
        if (!movendoSelecao_)
            celulaEscolhida(linha, coluna);
    });
    // Double-clicking a day confirms it; the header row is ignored.
    connect(StrGrid, &QTableWidget::cellDoubleClicked, this, [this](int linha, int) {
        if (linha > 0)
            confirma();
    });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(0);
    layout->addWidget(PanMonth);
    layout->addWidget(StrGrid);
    // Width is columns × 30 + 4 and height is 20 for the month panel, rows × 16 and 4 for the
    // margins; with 7 columns the width would be 214.
    setFixedSize(calendario::kColunas * kLarguraCelula + 4, 20 + calendario::kLinhas * kAlturaCelula + 4);
    setStyleSheet(QStringLiteral("TFrmDateEdCal, QDialog#FrmDateEdCal { border: 1px solid #606060; }"));
    // The title starts in inactive colours until the first activation change.
    pintaTitulo(false);
}

void TFrmDateEdCal::abre(TEvDateEdit* dono, const QDate& ativa)
{
    // dono_ is a QPointer, so confirma skips a field destroyed while the calendar was open.
    dono_ = dono;
    ativa_ = ativa;
    preencheMes();
    StrGrid->setFocus();
    // Modal: blocks until confirma, Esc or the close button ends it.
    exec();
}

void TFrmDateEdCal::preencheMes()
{
    // kDias consecutive dates from the grid's first day, so the days before and after the month
    // are shown as well.
    const QDate primeiro = calendario::primeiroDiaDaGrade(ativa_);
    const QColor cinza = QApplication::palette().color(QPalette::Disabled, QPalette::Text);
    const QColor texto = QApplication::palette().color(QPalette::Text);
    for (int i = 0; i < calendario::kDias; ++i) {
        const QDate dia = primeiro.addDays(i);
        // Each fill replaces the previous items; each cell keeps its date in Qt::UserRole and days
        // outside the active month are grey.
        auto* item = new QTableWidgetItem(QString::number(dia.day()));
        item->setTextAlignment(Qt::AlignCenter);
        item->setData(Qt::UserRole, dia);
        item->setForeground(dia.month() == ativa_.month() ? texto : cinza);
        // One row is added for the header; with 7 columns, i = 9 lands in row 2, column 2.
        StrGrid->setItem(i / calendario::kColunas + 1, i % calendario::kColunas, item);
    }
    titulo_->setText(calendario::tituloDoMes(ativa_));
    selecionaAtiva();
}

void TFrmDateEdCal::selecionaAtiva()
{
    const QPoint celula = calendario::celulaDaData(ativa_, ativa_);
    // Guard raised so the programmatic move is not taken as a user choice.
    movendoSelecao_ = true;
    StrGrid->setCurrentCell(celula.y(), celula.x());
    movendoSelecao_ = false;
}

void TFrmDateEdCal::celulaEscolhida(int linha, int coluna)
{
    if (linha < 1) {
        selecionaAtiva();
        return;
    }
    const QDate dia = calendario::dataDaCelula(linha, coluna, ativa_);
    // The year is compared too, so the same month of another year also counts as another month.
    const bool outroMes = dia.month() != ativa_.month() || dia.year() != ativa_.year();
    // Updated before the refill so preencheMes builds the new month around the chosen day.
    ativa_ = dia;
    if (outroMes)
        preencheMes();
}

void TFrmDateEdCal::passoMes(int sentido, Qt::KeyboardModifiers modificadores)
{
    ativa_ = calendario::passo(ativa_, sentido, modificadores);
    preencheMes();
}

void TFrmDateEdCal::confirma()
{
    if (dono_) {
        // Goes through setDateValue, so the field shows the formatted date and selects it.
        dono_->setDateValue(ativa_);
        dono_->setFocus();
        dono_->selectAll();
    }
    // Ends exec even when the owner is gone, returning to ShowCalendar.
    accept();
}

void TFrmDateEdCal::keyPressEvent(QKeyEvent* evento)
{
    // Enter confirms the active day whatever cell the keyboard left selected.
    if (evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter) {
        confirma();
        return;
    }
    QDialog::keyPressEvent(evento);  // Esc closes without a change
}

void TFrmDateEdCal::pintaTitulo(bool ativo)
{
    QPalette p = PanMonth->palette();
    // Active title: fixed dark background and white text; inactive: the system's inactive button
    // colours.
    p.setColor(QPalette::Window,
               ativo ? QColor(0, 64, 96) : QApplication::palette().color(QPalette::Inactive, QPalette::Button));
    p.setColor(QPalette::WindowText,
               ativo ? Qt::white : QApplication::palette().color(QPalette::Inactive, QPalette::WindowText));
    PanMonth->setPalette(p);
    titulo_->setPalette(p);
}

void TFrmDateEdCal::changeEvent(QEvent* evento)
{
    QDialog::changeEvent(evento);
    if (evento->type() != QEvent::ActivationChange)
        return;
    pintaTitulo(isActiveWindow());
    // Losing activation while shown closes without changing the date when the owner asks for
    // auto-hide.
    if (!isActiveWindow() && isVisible() && dono_ && dono_->AutoHideCalendar())
        reject();
}

bool TFrmDateEdCal::eventFilter(QObject* objeto, QEvent* evento)
{
    // The window moves when dragged by its title (a drag on the grid selects days).
    if (evento->type() == QEvent::MouseButtonPress) {
        // Every filtered object records the press, including the grid viewport.
        auto* m = static_cast<QMouseEvent*>(evento);
        if (m->button() == Qt::LeftButton)
            ultimoMouse_ = m->globalPosition().toPoint();
    } else if (evento->type() == QEvent::MouseMove && objeto != StrGrid->viewport()) {
        auto* m = static_cast<QMouseEvent*>(evento);
        if (m->buttons() & Qt::LeftButton) {
            const QPoint agora = m->globalPosition().toPoint();
            move(pos() + agora - ultimoMouse_);
            ultimoMouse_ = agora;
            return true;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

}  // namespace qarn::controls
