#include "instruments/uInstruments.h"

#include "instruments/uQDAnalogDisp.h"
#include "instruments/uQDBarGraph.h"
#include "instruments/uQDFileRec.h"
#include "instruments/uQDInOut.h"
#include "instruments/uQDMultiTimeChart.h"
#include "instruments/uQDNumericDisp.h"
#include "instruments/uQDNumericOut.h"
#include "instruments/uQDTimeChart.h"

// The class order is fixed: analog display, numeric display, time chart, multi time chart,
// remote label, string send, button, LED, file recorder, picture, switch bar, in/out channel,
// bar graph, numeric output. Classes are added here at their place as they arrive.

void RebuildInstrumentListings()
{
    TQDAnalogDisp::BuildListing();
    TQDNumericDisp::BuildListing();
    TQDTimeChart::BuildListing();
    TQDMultiTimeChart::BuildListing();
    TQDFileRec::BuildListing();
    TQDInOut::BuildListing();
    TQDBargraph::BuildListing();
    TQDNumericOut::BuildListing();
}

void InitInstruments()
{
    RebuildInstrumentListings();
    TQDAnalogDisp::DeclareFileSection();
    TQDNumericDisp::DeclareFileSection();
    TQDTimeChart::DeclareFileSection();
    TQDMultiTimeChart::DeclareFileSection();
    TQDFileRec::DeclareFileSection();
    TQDInOut::DeclareFileSection();
    TQDBargraph::DeclareFileSection();
    TQDNumericOut::DeclareFileSection();
}
