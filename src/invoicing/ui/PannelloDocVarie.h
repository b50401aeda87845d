#pragma once

#include "invoicing/DocumentiVari.h"

#include <QWidget>

class CasellaParte;
class QComboBox;
class QGroupBox;
class QLineEdit;

// The fields of a miscellaneous document, shared by the new-document window and the archive:
// the sender and addressee boxes, type, number and date, the twenty rows (quantity,
// description, unit price, VAT rate), the totals and the note, in that focus order.
class PannelloDocVarie : public QWidget
{
    Q_OBJECT
public:
    // `etichetteArchivio`: the archive's totals captions ("Tot. Imponibile :"...).
    PannelloDocVarie(bool etichetteArchivio, QWidget *parent = nullptr);

    CasellaParte *Mittente = nullptr, *Destinatario = nullptr;
    QComboBox *CmbTipoDOC = nullptr;
    QLineEdit *TxtNDOC = nullptr, *TxtDataDOC = nullptr;
    QLineEdit *TxtQta[DocumentiVari::Righe] = {}, *TxtDescrizione[DocumentiVari::Righe] = {},
              *TxtPrezzoU[DocumentiVari::Righe] = {}, *TxtAliquota[DocumentiVari::Righe] = {};
    QLineEdit *TxtTotImponibile = nullptr, *TxtTotIva = nullptr, *TxtTotDoc = nullptr;
    QLineEdit *TxtAnnotazioni = nullptr;
    QGroupBox *FrameNdoc = nullptr, *FrameTabellare = nullptr;

    // The document as the boxes hold it.
    DocumentiVari::Documento documento() const;
    // The new-document window rounds the rate for its totals; the archive counts it as typed.
    void setArrotondaAliquota(bool a) { m_arrotondaAliquota = a; }
    void Calcoli();
    // The four frames editable or read-only.
    void setModificabile(bool modificabile);
    // The box that a check's field name ("tipo", "numero"...) is about.
    QWidget *campo(const QString &nome) const;

Q_SIGNALS:
    // The type box lost the focus: the window proposes the number.
    void tipoLasciato();
    // Esc in a party box.
    void esc();

protected:
    bool eventFilter(QObject *oggetto, QEvent *evento) override;

private:
    bool m_arrotondaAliquota = true;
};
