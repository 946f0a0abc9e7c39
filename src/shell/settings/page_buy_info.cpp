/*
 * Builds and drives the purchase page: four group boxes of form rows whose edits are registered by
 * column through AddEdit, a date picker, and two read-only totals. LoadPage reads the car's
 * purchase row into m_info, fills the edits by column, sets the date and computes the totals from
 * m_info. StoreFields adds the date as text, saves, and reloads the row, so the edits and totals
 * show the stored values. The totals come only from m_info, never from what is typed.
 */
#include "page_buy_info.h"

#include "kit/main_frame_interface.h"
#include "purchase_totals.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// The date picker is not a registered edit, so StoreFields writes its text under this column
// itself.
const QString kBuyDateColumn = QStringLiteral("BuyDate");

// The record's texts by column, as loaded.
QHash<QString, QString> RecordTexts(const PURCHASEINFO& p) {
    // The keys are the column names given to AddEdit, and the numbers come from the record's text
    // members. No edit here is registered under BuyDate; LoadPage sets the date picker separately.
    return {{QStringLiteral("BuyDate"), p.BuyDateText},
            {QStringLiteral("BuyMiles"), p.BuyMilesText},
            {QStringLiteral("CarPrice"), p.CarPriceText},
            {QStringLiteral("CarTax"), p.CarTaxText},
            {QStringLiteral("InsuAmount"), p.InsuAmountText},
            {QStringLiteral("CarLicense"), p.CarLicenseText},
            {QStringLiteral("InsuCompany"), p.InsuCompany},
            {QStringLiteral("InsuNote"), p.InsuNote},
            {QStringLiteral("InsuTouchInfo"), p.InsuTouchInfo},
            {QStringLiteral("LoanBank"), p.LoanBank},
            {QStringLiteral("LoanAmount"), p.LoanAmountText},
            {QStringLiteral("LoanYears"), p.LoanYearsText},
            {QStringLiteral("LoanInterest"), p.LoanInterestText},
            {QStringLiteral("LoanTouchInfo"), p.LoanTouchInfo}};
}

} // namespace

CPageBuyInfo::CPageBuyInfo(IMainFrame& frame, QWidget* parent)
    : CCarFieldsPage(frame, QStringLiteral("购入信息"), parent), m_buyDate(new QDateEdit(Body())),
      m_purchaseTotal(new QLineEdit(Body())), m_repaymentTotal(new QLineEdit(Body())) {
    // The labels of all four groups share one width, so the edits line up.
    std::vector<QLabel*> labels;
    // Every label made here is collected in labels, so the width pass below reaches the labels of
    // all four groups.
    const auto alignedLabel = [this, &labels](const QString& text) {
        labels.push_back(new QLabel(text, Body()));
        return labels.back();
    };
    // width: characters of the PurchaseInfo column; 0 for a number.
    const auto addEdit = [this, &alignedLabel](QFormLayout* form, const char* column,
                                               const char* label, int width) {
        // AddEdit registers the edit by column and returns it, so the edit can go straight into
        // the form row.
        form->addRow(alignedLabel(QString::fromUtf8(label)),
                     AddEdit(QString::fromLatin1(column), QString::fromUtf8(label), width, Body()));
    };
    // Returns the box and its form layout together; the structured bindings below name both.
    const auto addGroup = [this](const char* title) {
        auto* box = new QGroupBox(QString::fromUtf8(title), Body());
        return std::pair{box, new QFormLayout(box)};
    };

    auto [startBox, start] = addGroup("初始信息");
    m_buyDate->setCalendarPopup(true);
    m_buyDate->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
    // User date changes mark the page modified; changes made while IsLoading() holds do not.
    connect(m_buyDate, &QDateEdit::dateChanged, this, [this] {
        if (!IsLoading())
            SetModified();
    });
    start->addRow(alignedLabel(QStringLiteral("购买日期")), m_buyDate);
    addEdit(start, "BuyMiles", "购买时里程(KM)", 0);

    auto [priceBox, price] = addGroup("汽车价格(货币单位：￥)");
    addEdit(price, "CarPrice", "裸车总价格", 0);
    addEdit(price, "CarTax", "购置税", 0);
    addEdit(price, "InsuAmount", "首次保险费用总计", 0);
    addEdit(price, "CarLicense", "上牌费", 0);
    // The total row pairs a plain label with the read-only edit, and neither goes through AddEdit.
    price->addRow(alignedLabel(QStringLiteral("▲汽车总价合计")), m_purchaseTotal);

    auto [insuranceBox, insurance] = addGroup("保险信息");
    addEdit(insurance, "InsuCompany", "保险公司", 255);
    addEdit(insurance, "InsuNote", "主要内容摘要", 255);
    addEdit(insurance, "InsuTouchInfo", "保险联系信息", 255);

    auto [loanBox, loan] = addGroup("贷款信息(货币单位：￥)");
    addEdit(loan, "LoanBank", "贷款银行", 255);
    addEdit(loan, "LoanAmount", "贷款总金额", 0);
    addEdit(loan, "LoanYears", "贷款年限", 0);
    addEdit(loan, "LoanInterest", "还贷总利息", 0);
    loan->addRow(alignedLabel(QStringLiteral("还贷总额")), m_repaymentTotal);
    addEdit(loan, "LoanTouchInfo", "贷款联系信息", 255);

    // Two passes: the first finds the largest sizeHint width, and the second sets it as every
    // label's minimum width. For example, hints of 80, 120 and 96 pixels give all three labels a
    // minimum of 120.
    int labelWidth = 0;
    for (QLabel* label : labels)
        labelWidth = std::max(labelWidth, label->sizeHint().width());
    for (QLabel* label : labels)
        label->setMinimumWidth(labelWidth);
    // The totals are computed: read-only and grey like any read-only field.
    for (QLineEdit* total : {m_purchaseTotal, m_repaymentTotal}) {
        total->setReadOnly(true);
        // Base is an edit's background role; giving it the Window colour makes the field match the
        // panel behind it.
        QPalette palette = total->palette();
        palette.setColor(QPalette::Base, palette.color(QPalette::Window));
        total->setPalette(palette);
    }

    auto* bodyLayout = new QVBoxLayout(Body());
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    for (QGroupBox* box : {startBox, priceBox, insuranceBox, loanBox})
        bodyLayout->addWidget(box);
    bodyLayout->addStretch();
}

// Zero-padded, so 7 March 2009 gives 2009/03/07, the same form as the picker's display format.
// StoreFields stores this text, not a timestamp.
QString CPageBuyInfo::BuyDateText() const {
    const QDate date = m_buyDate->date();
    return QString::asprintf("%04d/%02d/%02d", date.year(), date.month(), date.day());
}

void CPageBuyInfo::LoadPage() {
    // A fresh record: a car without a purchase row must not show the last car's.
    m_info = m_frame.Database().LoadPurchaseInfo(CarId()).value_or(PURCHASEINFO());
    ShowTexts(RecordTexts(m_info));
    // Without a stored date the picker starts at today, as for a new record.
    m_buyDate->setDate(m_info.BuyDateText.isEmpty()
                           ? m_frame.Now().date()
                           : QDateTime::fromSecsSinceEpoch(m_info.BuyDate).date());
    // The totals are computed from the record just loaded, not from the edits.
    ShowTotals();
}

// PurchaseTotal and RepaymentTotal read only m_info, so amounts typed but not yet applied leave
// the totals unchanged until StoreFields reloads.
void CPageBuyInfo::ShowTotals() {
    m_purchaseTotal->setText(FormatTotal(PurchaseTotal(m_info)));
    m_repaymentTotal->setText(FormatTotal(RepaymentTotal(m_info)));
}

bool CPageBuyInfo::StoreFields(PAGEFIELDS& fields) {
    fields.Values[kBuyDateColumn] = BuyDateText();
    CCarDatabase& db = m_frame.Database();
    // On NotDone, the typed values stay in the edits and false is returned.
    if (db.SavePurchaseInfo(fields) == PageSave::NotDone)
        return false;
    // The fields and totals show what was stored, not what was typed.
    m_info = db.LoadPurchaseInfo(CarId()).value_or(PURCHASEINFO());
    ShowTexts(RecordTexts(m_info));
    ShowTotals();
    return true;
}
