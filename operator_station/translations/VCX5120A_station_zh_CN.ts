<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>ReadingChart</name>
    <message>
        <location filename="../src/window/reading_chart.cpp" line="11"/>
        <source>Readings against code</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>StationWindow</name>
    <message>
        <location filename="../src/window/station_window.cpp" line="31"/>
        <source>Panel station: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/window/station_window.cpp" line="65"/>
        <source>Recipe %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/window/station_window.cpp" line="67"/>
        <source>Operator ID (Enter starts the shift):</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/window/station_window.cpp" line="70"/>
        <source>Operator ID</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/window/station_window.cpp" line="85"/>
        <source>Shift check</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/window/station_window.cpp" line="86"/>
        <source>&amp;Retry</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/window/station_window.cpp" line="88"/>
        <source>Retry the shift check</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/window/station_window.cpp" line="103"/>
        <source>Panel ID (scan, or type and Enter; Esc stops a tune):</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/window/station_window.cpp" line="106"/>
        <source>Panel ID</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/window/station_window.cpp" line="110"/>
        <source>Verdict</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/window/station_window.cpp" line="119"/>
        <source>Result details</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/window/station_window.cpp" line="121"/>
        <source>Progress</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/window/station_window.cpp" line="123"/>
        <source>Question</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/window/station_window.cpp" line="126"/>
        <source>Shift counts</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/window/station_window.cpp" line="211"/>
        <source>Operator %1 · recipe %2 · board %3 · meter %4</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/window/station_window.cpp" line="226"/>
        <source>Panel ID %1 refused: it does not match the recipe&apos;s pattern %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/window/station_window.cpp" line="234"/>
        <source>Panel %1 passed this shift (code %2, record %3). Tune it again? Enter: yes, Esc: no</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/window/station_window.cpp" line="249"/>
        <source>Panel %1 not tuned again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/window/station_window.cpp" line="262"/>
        <source>TUNING</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/window/station_window.cpp" line="264"/>
        <source>Panel %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/window/station_window.cpp" line="265"/>
        <source>Starting...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/window/station_window.cpp" line="272"/>
        <source>Stopping...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/window/station_window.cpp" line="279"/>
        <source>Step %1: code %2, reading %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/window/station_window.cpp" line="308"/>
        <source>Pass %1   Fail %2   Error %3   Yield %4</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/window/station_window.cpp" line="326"/>
        <source>Checking the records, the board and the meter...</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>VerdictText</name>
    <message>
        <location filename="../src/window/verdict_text.cpp" line="10"/>
        <source>meter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/window/verdict_text.cpp" line="11"/>
        <source>board</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/window/verdict_text.cpp" line="12"/>
        <source>records</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/window/verdict_text.cpp" line="13"/>
        <source>verification</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/window/verdict_text.cpp" line="22"/>
        <source>Record %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/window/verdict_text.cpp" line="24"/>
        <source>Record %1 waits in the spool: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/window/verdict_text.cpp" line="26"/>
        <source>No record was kept.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/window/verdict_text.cpp" line="39"/>
        <source>PASS</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/window/verdict_text.cpp" line="41"/>
        <source>Code %1 stored.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/window/verdict_text.cpp" line="41"/>
        <source>Code %1, not stored.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/window/verdict_text.cpp" line="45"/>
        <source>FAIL</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/window/verdict_text.cpp" line="47"/>
        <location filename="../src/window/verdict_text.cpp" line="53"/>
        <source>Nothing stored.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/window/verdict_text.cpp" line="50"/>
        <source>ERROR: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/window/verdict_text.cpp" line="53"/>
        <source>The code was stored.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/window/verdict_text.cpp" line="54"/>
        <location filename="../src/window/verdict_text.cpp" line="61"/>
        <source>The DAC is back at its code.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/window/verdict_text.cpp" line="58"/>
        <source>STOPPED</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/window/verdict_text.cpp" line="60"/>
        <source>The tune was stopped: nothing stored.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/window/verdict_text.cpp" line="70"/>
        <source>The shift cannot start:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/window/verdict_text.cpp" line="74"/>
        <source>Records</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/window/verdict_text.cpp" line="75"/>
        <source>Board</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/window/verdict_text.cpp" line="76"/>
        <source>Meter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/window/verdict_text.cpp" line="80"/>
        <source>Put it right, then Retry (Enter).</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
