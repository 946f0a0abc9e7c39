/*
 * Sums the purchase record's cost fields or its loan fields, and formats a total with two
 * decimals, so 12.5 shows as 12.50.
 */
#include "purchase_totals.h"

double PurchaseTotal(const PURCHASEINFO& info) {
    return info.CarTax + info.CarPrice + info.CarLicense + info.InsuAmount;
}

double RepaymentTotal(const PURCHASEINFO& info) {
    return info.LoanAmount + info.LoanInterest;
}

QString FormatTotal(double total) {
    return QString::asprintf("%.2f", total);
}
