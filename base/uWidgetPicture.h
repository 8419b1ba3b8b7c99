#pragma once
// Pictures of many child widgets taken together. A grab of one widget inside a shown window
// first walks every widget of that window; a sheet's thousands of instruments are drawn once
// instead, and each picture is cut from that drawing.

#include <QPixmap>
#include <vector>

class QWidget;

// Pictures of children (each a child of parent), as a grab of each would give them, cut from
// one drawing of parent: parent's own painting is off while ownPaintOff is set (its paint
// event looks at it), and leftOut is left out as a hidden child is. Only children that no
// other shown child overlaps, that are shown and lie inside parent can be cut; the others get
// a null picture (and take a grab of their own), and so do all when fewer than two can be cut
// or they are spread over more than four screens.
std::vector<QPixmap> CutChildPictures(QWidget* parent, const std::vector<QWidget*>& children, QWidget* leftOut,
                                      bool& ownPaintOff);
