/*
 * Gives the shared order pick dialog its purchasing titles and exposes the base's rows and source
 * under local names.
 */
#include "Tfrm_cgddxz.h"

#include "Tfrm_cgd.h"

Tfrm_cgddxz::Tfrm_cgddxz(QWidget* parent) : OrderPickDialog(parent)
{
    setupPick({QStringLiteral("选择采购订单"), QStringLiteral("供应商："), QStringLiteral("供应商"),
               QStringLiteral("采购订单号"), QStringLiteral("cgddmxb")});
    ado_cgddxz = rows;
    ds_cgddxz = rowsSource;
}

void Tfrm_cgddxz::setReceipt(Tfrm_cgd* receipt)
{
    setDocument(receipt);
}
