/*
 * Defines the event type under which the grid's notices travel.
 */
#include "CGridNotifyEvent.h"

wxDEFINE_EVENT(EVT_DATAGRID_NOTIFY, CDataGridNotifyEvent);
