/*
 * Builds the cell outside its constructor, where creatSubViews would miss the subclass's override.
 */
#include "client/QuestionBank/Practice/BaseCell.h"

void BaseCell::setUp() {
    creatSubViews();
    setClipsToBounds(true);
}
