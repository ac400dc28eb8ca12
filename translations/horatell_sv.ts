<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="sv" sourcelanguage="en">
<context>
    <name>horatell::app::ClockWindow</name>
    <message>
        <source>Key: %1</source>
        <translation>Tangent: %1</translation>
    </message>
    <message>
        <source>Chimes</source>
        <translation>Klockslag</translation>
    </message>
    <message>
        <source>Speak the time over the flag</source>
        <translation>Säg tiden över flaggan</translation>
    </message>
    <message>
        <source>Keep above other windows</source>
        <translation>Håll ovanför andra fönster</translation>
    </message>
    <message>
        <source>Start with the desktop session</source>
        <translation>Starta med skrivbordssessionen</translation>
    </message>
    <message>
        <source>Preferences…</source>
        <translation>Inställningar…</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Avsluta</translation>
    </message>
    <message>
        <source>Quiet at night, %1–%2</source>
        <translation>Tyst på natten, %1–%2</translation>
    </message>
    <message>
        <source>Play the next song</source>
        <translation>Spela nästa låt</translation>
    </message>
    <message>
        <source>Stop the music and close the player</source>
        <translation>Stoppa musiken och stäng spelaren</translation>
    </message>
    <message>
        <source>Quit Horatell</source>
        <translation>Avsluta Horatell</translation>
    </message>
    <message>
        <source>Say the time</source>
        <translation>Säg tiden</translation>
    </message>
    <message>
        <source>Play the song again from the start</source>
        <translation>Spela låten igen från början</translation>
    </message>
    <message>
        <source>Stop the song</source>
        <translation>Stoppa låten</translation>
    </message>
    <message>
        <source>Volume down</source>
        <translation>Sänk volymen</translation>
    </message>
    <message>
        <source>Volume up</source>
        <translation>Höj volymen</translation>
    </message>
    <message>
        <source>Clock face</source>
        <translation>Urtavla</translation>
    </message>
    <message>
        <source>Music player</source>
        <translation>Musikspelare</translation>
    </message>
    <message>
        <source>Level meter</source>
        <translation>Nivåmätare</translation>
    </message>
    <message>
        <source>Song progress</source>
        <translation>Låtens förlopp</translation>
    </message>
    <message>
        <source>Progress knob</source>
        <translation>Förloppsreglage</translation>
    </message>
    <message>
        <source>Volume scale</source>
        <translation>Volymskala</translation>
    </message>
    <message>
        <source>Volume level</source>
        <translation>Volymnivå</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Tid</translation>
    </message>
</context>
<context>
    <name>horatell::app::PreferencesDialog</name>
    <message>
        <source>Horatell Preferences</source>
        <translation>Inställningar för Horatell</translation>
    </message>
    <message>
        <source>&amp;Chimes at the quarters</source>
        <translation>&amp;Klockslag vid kvartarna</translation>
    </message>
    <message>
        <source>Strike</source>
        <translation>Slå</translation>
    </message>
    <message>
        <source>Say the time</source>
        <translation>Säg tiden</translation>
    </message>
    <message>
        <source>Strike, then say the time</source>
        <translation>Slå, säg sedan tiden</translation>
    </message>
    <message>
        <source>&amp;Speak the time over the flag</source>
        <translation>&amp;Säg tiden över flaggan</translation>
    </message>
    <message>
        <source>The clock&apos;s recordings</source>
        <translation>Klockans inspelningar</translation>
    </message>
    <message>
        <source>The desktop&apos;s speech</source>
        <translation>Skrivbordets tal</translation>
    </message>
    <message>
        <source>&amp;Quiet hours</source>
        <translation>&amp;Tysta timmar</translation>
    </message>
    <message>
        <source>Also all day at &amp;weekends</source>
        <translation>Även hela dagen på &amp;helger</translation>
    </message>
    <message>
        <source>&amp;Keep above other windows</source>
        <translation>Håll &amp;ovanför andra fönster</translation>
    </message>
    <message>
        <source>Start with the desktop s&amp;ession</source>
        <translation>Starta med skrivbordss&amp;essionen</translation>
    </message>
    <message>
        <source>The loudness of the chimes, the voice and the clicks; the music keeps its own</source>
        <translation>Ljudstyrkan för klockslagen, rösten och klicken; musiken har sin egen</translation>
    </message>
    <message>
        <source>The quarter at this time sounds again</source>
        <translation>Kvarten vid den här tiden hörs igen</translation>
    </message>
    <message>
        <source>At the q&amp;uarters:</source>
        <translation>Vid k&amp;vartarna:</translation>
    </message>
    <message>
        <source>&amp;Voice:</source>
        <translation>&amp;Röst:</translation>
    </message>
    <message>
        <source>The clock&apos;s own &amp;loudness:</source>
        <translation>Klockans egen &amp;ljudstyrka:</translation>
    </message>
    <message>
        <source>&amp;From:</source>
        <translation>&amp;Från:</translation>
    </message>
    <message>
        <source>U&amp;ntil:</source>
        <translation>T&amp;ill:</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Stäng</translation>
    </message>
    <message>
        <source>%1 %</source>
        <translation>%1 %</translation>
    </message>
</context>
</TS>
