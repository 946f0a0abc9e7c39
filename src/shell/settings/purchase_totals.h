#pragma once
// The two totals the purchase page shows, computed from the stored purchase
// record: what the car cost in all, and what the loan costs to repay.

#include "database/car_records.h"

#include <QString>

// Price + purchase tax + registration fee + first insurance.
double PurchaseTotal(const PURCHASEINFO& info);
// Loan amount + loan interest.
double RepaymentTotal(const PURCHASEINFO& info);

// A total as the purchase page shows it, "%.2f".
QString FormatTotal(double total);
