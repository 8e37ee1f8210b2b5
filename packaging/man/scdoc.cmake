# SPDX-FileCopyrightText: 2026 The Doduvar developers
# SPDX-License-Identifier: GPL-3.0-or-later
# One manual page from its scdoc source: cmake -DSCDOC=... -DINPUT=... -DOUTPUT=... -P scdoc.cmake
execute_process(COMMAND ${SCDOC} INPUT_FILE ${INPUT} OUTPUT_FILE ${OUTPUT}.part
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    file(REMOVE ${OUTPUT}.part)
    message(FATAL_ERROR "scdoc could not make ${OUTPUT} from ${INPUT}")
endif()
file(RENAME ${OUTPUT}.part ${OUTPUT})
