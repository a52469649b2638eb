-- Brings an existing central database (SQLite) up to central.sql; each
-- statement may run again on a database that already has it.
--
-- PM_I.Price needs no change here: a whole-number column of SQLite keeps a
-- price with decimals as it was written.
-- The shipment reports read PM_I one product at a time.
CREATE INDEX IF NOT EXISTS IX_PM_I_STKNo ON PM_I (STKNo);
-- Company and store names compare without regard to letter case (COLLATE
-- NOCASE in central.sql). SQLite cannot change a column's collation in
-- place, so each table that holds the names is made anew under a second
-- name, its rows (keys included) copied across, its key series carried
-- over, the old table dropped and the new one renamed, and its indexes
-- made again. It all runs in one transaction: a database the script stops
-- on keeps its tables as they were.
BEGIN;
-- CustData
DROP TABLE IF EXISTS CustData_ci;
CREATE TABLE CustData_ci (
    RNo INTEGER PRIMARY KEY AUTOINCREMENT,
    CorpName VARCHAR(50) COLLATE NOCASE DEFAULT '',
    CustName VARCHAR(50) COLLATE NOCASE DEFAULT '',
    ListNo INTEGER DEFAULT 0,
    CustNo VARCHAR(20) DEFAULT '',
    IPAddr VARCHAR(50) DEFAULT '',
    PWD VARCHAR(50) DEFAULT '',
    VNCPWD VARCHAR(50) DEFAULT '',
    TEL1 VARCHAR(30) DEFAULT '',
    TEL2 VARCHAR(30) DEFAULT '',
    Contact VARCHAR(50) DEFAULT '',
    EMail VARCHAR(100) DEFAULT '',
    ADSL VARCHAR(255) DEFAULT '',
    HubLocation VARCHAR(100) DEFAULT '',
    Remark VARCHAR(255) DEFAULT '',
    AP7CID VARCHAR(50) DEFAULT '',
    warrantyrmk VARCHAR(255) DEFAULT '',
    MCDateE DATETIME,
    MCAmt VARCHAR(20) DEFAULT '',
    M01 VARCHAR(20) DEFAULT '',
    M02 VARCHAR(20) DEFAULT '',
    M03 VARCHAR(20) DEFAULT '',
    M04 VARCHAR(20) DEFAULT '',
    M05 VARCHAR(20) DEFAULT '',
    M06 VARCHAR(20) DEFAULT '',
    M07 VARCHAR(20) DEFAULT '',
    M08 VARCHAR(20) DEFAULT '',
    M09 VARCHAR(20) DEFAULT '',
    M10 VARCHAR(20) DEFAULT '',
    M11 VARCHAR(20) DEFAULT '',
    M12 VARCHAR(20) DEFAULT '',
    EIOpenDate DATETIME,
    EIBillDate DATETIME,
    EIEndDate DATETIME,
    EIPeriod INTEGER DEFAULT 0,
    EIFee INTEGER DEFAULT 0,
    EIFirstFee INTEGER DEFAULT 0,
    EIRemark VARCHAR(255) DEFAULT '',
    MailReceiver VARCHAR(50) DEFAULT '',
    ZIP VARCHAR(10) DEFAULT '',
    BillAddr1 VARCHAR(100) DEFAULT '',
    BillAddr2 VARCHAR(100) DEFAULT '',
    CustTitle VARCHAR(100) DEFAULT '',
    FileDate DATETIME,
    UpdDate DATETIME
);
INSERT INTO CustData_ci (RNo, CorpName, CustName, ListNo, CustNo, IPAddr, PWD, VNCPWD, TEL1, TEL2, Contact, EMail, ADSL, HubLocation, Remark, AP7CID, warrantyrmk, MCDateE, MCAmt, M01, M02, M03, M04, M05, M06, M07, M08, M09, M10, M11, M12, EIOpenDate, EIBillDate, EIEndDate, EIPeriod, EIFee, EIFirstFee, EIRemark, MailReceiver, ZIP, BillAddr1, BillAddr2, CustTitle, FileDate, UpdDate)
    SELECT RNo, CorpName, CustName, ListNo, CustNo, IPAddr, PWD, VNCPWD, TEL1, TEL2, Contact, EMail, ADSL, HubLocation, Remark, AP7CID, warrantyrmk, MCDateE, MCAmt, M01, M02, M03, M04, M05, M06, M07, M08, M09, M10, M11, M12, EIOpenDate, EIBillDate, EIEndDate, EIPeriod, EIFee, EIFirstFee, EIRemark, MailReceiver, ZIP, BillAddr1, BillAddr2, CustTitle, FileDate, UpdDate FROM CustData;
DELETE FROM sqlite_sequence WHERE name = 'CustData_ci';
INSERT INTO sqlite_sequence (name, seq) SELECT 'CustData_ci', seq FROM sqlite_sequence WHERE name = 'CustData';
DROP TABLE CustData;
ALTER TABLE CustData_ci RENAME TO CustData;
CREATE INDEX IX_CustData_Name ON CustData (CorpName, CustName);
-- xxCODE
DROP TABLE IF EXISTS xxCODE_ci;
CREATE TABLE xxCODE_ci (
    RNo INTEGER PRIMARY KEY AUTOINCREMENT,
    CodeType VARCHAR(50) COLLATE NOCASE DEFAULT '',
    Code VARCHAR(30) DEFAULT '',
    Dscp VARCHAR(100) DEFAULT '',
    ProgCode VARCHAR(30) DEFAULT '',
    DscpE VARCHAR(100) DEFAULT '',
    Remark VARCHAR(255) COLLATE NOCASE DEFAULT '',
    FileDate DATETIME,
    UpdDate DATETIME
);
INSERT INTO xxCODE_ci (RNo, CodeType, Code, Dscp, ProgCode, DscpE, Remark, FileDate, UpdDate)
    SELECT RNo, CodeType, Code, Dscp, ProgCode, DscpE, Remark, FileDate, UpdDate FROM xxCODE;
DELETE FROM sqlite_sequence WHERE name = 'xxCODE_ci';
INSERT INTO sqlite_sequence (name, seq) SELECT 'xxCODE_ci', seq FROM sqlite_sequence WHERE name = 'xxCODE';
DROP TABLE xxCODE;
ALTER TABLE xxCODE_ci RENAME TO xxCODE;
CREATE INDEX IX_xxCODE ON xxCODE (CodeType, Code);
-- ServiceLog
DROP TABLE IF EXISTS ServiceLog_ci;
CREATE TABLE ServiceLog_ci (
    RNo INTEGER PRIMARY KEY AUTOINCREMENT,
    ServNo VARCHAR(20) DEFAULT '',
    RecDate DATETIME,
    RecTime VARCHAR(10) DEFAULT '',
    CloseDate DATETIME,
    CorpName VARCHAR(50) COLLATE NOCASE DEFAULT '',
    CustName VARCHAR(50) COLLATE NOCASE DEFAULT '',
    APID VARCHAR(10) DEFAULT '',
    ServType VARCHAR(30) DEFAULT '',
    ProcessType VARCHAR(30) DEFAULT '',
    ProcessRmk TEXT DEFAULT '',
    FollowRmk TEXT DEFAULT '',
    FollowFlag VARCHAR(1) DEFAULT '',
    Remark VARCHAR(255) DEFAULT '',
    Contact VARCHAR(50) DEFAULT '',
    UserID VARCHAR(50) DEFAULT '',
    ServiceUser VARCHAR(50) DEFAULT '',
    CaseFlag VARCHAR(1) DEFAULT '',
    FileDate DATETIME,
    UpdDate DATETIME
);
INSERT INTO ServiceLog_ci (RNo, ServNo, RecDate, RecTime, CloseDate, CorpName, CustName, APID, ServType, ProcessType, ProcessRmk, FollowRmk, FollowFlag, Remark, Contact, UserID, ServiceUser, CaseFlag, FileDate, UpdDate)
    SELECT RNo, ServNo, RecDate, RecTime, CloseDate, CorpName, CustName, APID, ServType, ProcessType, ProcessRmk, FollowRmk, FollowFlag, Remark, Contact, UserID, ServiceUser, CaseFlag, FileDate, UpdDate FROM ServiceLog;
DELETE FROM sqlite_sequence WHERE name = 'ServiceLog_ci';
INSERT INTO sqlite_sequence (name, seq) SELECT 'ServiceLog_ci', seq FROM sqlite_sequence WHERE name = 'ServiceLog';
DROP TABLE ServiceLog;
ALTER TABLE ServiceLog_ci RENAME TO ServiceLog;
CREATE INDEX IX_ServiceLog_Store ON ServiceLog (CorpName, CustName);
CREATE INDEX IX_ServiceLog_No ON ServiceLog (ServNo);
-- CustNote
DROP TABLE IF EXISTS CustNote_ci;
CREATE TABLE CustNote_ci (
    RNo INTEGER PRIMARY KEY AUTOINCREMENT,
    CorpName VARCHAR(50) COLLATE NOCASE DEFAULT '',
    CustName VARCHAR(50) COLLATE NOCASE DEFAULT '',
    RecDate VARCHAR(20) DEFAULT '',
    Note VARCHAR(50) DEFAULT '',
    Remark VARCHAR(255) DEFAULT '',
    UserID VARCHAR(50) DEFAULT '',
    NoteType VARCHAR(10) DEFAULT '',
    FileDate DATETIME,
    UpdDate DATETIME
);
INSERT INTO CustNote_ci (RNo, CorpName, CustName, RecDate, Note, Remark, UserID, NoteType, FileDate, UpdDate)
    SELECT RNo, CorpName, CustName, RecDate, Note, Remark, UserID, NoteType, FileDate, UpdDate FROM CustNote;
DELETE FROM sqlite_sequence WHERE name = 'CustNote_ci';
INSERT INTO sqlite_sequence (name, seq) SELECT 'CustNote_ci', seq FROM sqlite_sequence WHERE name = 'CustNote';
DROP TABLE CustNote;
ALTER TABLE CustNote_ci RENAME TO CustNote;
CREATE INDEX IX_CustNote_Store ON CustNote (CorpName, CustName);
-- WSINFO
DROP TABLE IF EXISTS WSINFO_ci;
CREATE TABLE WSINFO_ci (
    RNo INTEGER PRIMARY KEY AUTOINCREMENT,
    CorpName VARCHAR(50) COLLATE NOCASE DEFAULT '',
    CustName VARCHAR(50) COLLATE NOCASE DEFAULT '',
    ComputerName VARCHAR(50) DEFAULT '',
    POSID VARCHAR(20) DEFAULT '',
    WSIP VARCHAR(50) DEFAULT '',
    VNCPort VARCHAR(10) DEFAULT '',
    VNCPWD VARCHAR(50) DEFAULT '',
    QJTCPSrv VARCHAR(50) DEFAULT '',
    QMATCPSrv VARCHAR(50) DEFAULT '',
    GAVOTCPSrv VARCHAR(50) DEFAULT '',
    WNETCPSrv VARCHAR(50) DEFAULT '',
    RJPTCPSrv VARCHAR(50) DEFAULT '',
    FTPServer VARCHAR(1) DEFAULT '',
    DBServer VARCHAR(1) DEFAULT '',
    Remark VARCHAR(255) DEFAULT '',
    FileDate DATETIME,
    UpdDate DATETIME
);
INSERT INTO WSINFO_ci (RNo, CorpName, CustName, ComputerName, POSID, WSIP, VNCPort, VNCPWD, QJTCPSrv, QMATCPSrv, GAVOTCPSrv, WNETCPSrv, RJPTCPSrv, FTPServer, DBServer, Remark, FileDate, UpdDate)
    SELECT RNo, CorpName, CustName, ComputerName, POSID, WSIP, VNCPort, VNCPWD, QJTCPSrv, QMATCPSrv, GAVOTCPSrv, WNETCPSrv, RJPTCPSrv, FTPServer, DBServer, Remark, FileDate, UpdDate FROM WSINFO;
DELETE FROM sqlite_sequence WHERE name = 'WSINFO_ci';
INSERT INTO sqlite_sequence (name, seq) SELECT 'WSINFO_ci', seq FROM sqlite_sequence WHERE name = 'WSINFO';
DROP TABLE WSINFO;
ALTER TABLE WSINFO_ci RENAME TO WSINFO;
-- PM_H
DROP TABLE IF EXISTS PM_H_ci;
CREATE TABLE PM_H_ci (
    RNo INTEGER PRIMARY KEY AUTOINCREMENT,
    OrderNo VARCHAR(20) DEFAULT '',
    CorpName VARCHAR(50) COLLATE NOCASE DEFAULT '',
    CustName VARCHAR(50) COLLATE NOCASE DEFAULT '',
    RecDate DATETIME,
    RecTime VARCHAR(10) DEFAULT '',
    OrderDate DATETIME,
    SendDate DATETIME,
    CloseFlag VARCHAR(1) DEFAULT '',
    UserID VARCHAR(50) DEFAULT '',
    UPDUserID VARCHAR(50) DEFAULT '',
    Remark VARCHAR(255) DEFAULT '',
    TotalAmt INTEGER DEFAULT 0,
    GAVONo VARCHAR(20) DEFAULT '',
    GAVOTerm VARCHAR(20) DEFAULT '',
    GAVOMark VARCHAR(50) DEFAULT '',
    FileDate DATETIME,
    UpdDate DATETIME
);
INSERT INTO PM_H_ci (RNo, OrderNo, CorpName, CustName, RecDate, RecTime, OrderDate, SendDate, CloseFlag, UserID, UPDUserID, Remark, TotalAmt, GAVONo, GAVOTerm, GAVOMark, FileDate, UpdDate)
    SELECT RNo, OrderNo, CorpName, CustName, RecDate, RecTime, OrderDate, SendDate, CloseFlag, UserID, UPDUserID, Remark, TotalAmt, GAVONo, GAVOTerm, GAVOMark, FileDate, UpdDate FROM PM_H;
DELETE FROM sqlite_sequence WHERE name = 'PM_H_ci';
INSERT INTO sqlite_sequence (name, seq) SELECT 'PM_H_ci', seq FROM sqlite_sequence WHERE name = 'PM_H';
DROP TABLE PM_H;
ALTER TABLE PM_H_ci RENAME TO PM_H;
CREATE INDEX IX_PM_H_No ON PM_H (OrderNo);
-- PM_I
DROP TABLE IF EXISTS PM_I_ci;
CREATE TABLE PM_I_ci (
    RNo INTEGER PRIMARY KEY AUTOINCREMENT,
    OrderNo VARCHAR(20) DEFAULT '',
    CorpName VARCHAR(50) COLLATE NOCASE DEFAULT '',
    CustName VARCHAR(50) COLLATE NOCASE DEFAULT '',
    SendDate DATETIME,
    ListNo INTEGER DEFAULT 0,
    STKNo VARCHAR(30) DEFAULT '',
    STKName VARCHAR(100) DEFAULT '',
    Qty INTEGER DEFAULT 0,
    OrderQty INTEGER DEFAULT 0,
    Price NUMERIC(12,2) DEFAULT 0,
    Amt INTEGER DEFAULT 0,
    Remark VARCHAR(255) DEFAULT '',
    FileDate DATETIME,
    UpdDate DATETIME
);
INSERT INTO PM_I_ci (RNo, OrderNo, CorpName, CustName, SendDate, ListNo, STKNo, STKName, Qty, OrderQty, Price, Amt, Remark, FileDate, UpdDate)
    SELECT RNo, OrderNo, CorpName, CustName, SendDate, ListNo, STKNo, STKName, Qty, OrderQty, Price, Amt, Remark, FileDate, UpdDate FROM PM_I;
DELETE FROM sqlite_sequence WHERE name = 'PM_I_ci';
INSERT INTO sqlite_sequence (name, seq) SELECT 'PM_I_ci', seq FROM sqlite_sequence WHERE name = 'PM_I';
DROP TABLE PM_I;
ALTER TABLE PM_I_ci RENAME TO PM_I;
CREATE INDEX IX_PM_I_No ON PM_I (OrderNo);
CREATE INDEX IX_PM_I_STKNo ON PM_I (STKNo);
-- Bill
DROP TABLE IF EXISTS Bill_ci;
CREATE TABLE Bill_ci (
    RNo INTEGER PRIMARY KEY AUTOINCREMENT,
    BillNo VARCHAR(20) DEFAULT '',
    CustNo VARCHAR(20) DEFAULT '',
    CorpName VARCHAR(50) COLLATE NOCASE DEFAULT '',
    CustName VARCHAR(50) COLLATE NOCASE DEFAULT '',
    Contact VARCHAR(50) DEFAULT '',
    Zip VARCHAR(10) DEFAULT '',
    BillAddr1 VARCHAR(100) DEFAULT '',
    BillAddr2 VARCHAR(100) DEFAULT '',
    BillDate DATETIME,
    BillMonthB VARCHAR(6) DEFAULT '',
    BillMonthE VARCHAR(6) DEFAULT '',
    DueDate DATETIME,
    PayDate DATETIME,
    Detail1 VARCHAR(100) DEFAULT '',
    Detail2 VARCHAR(100) DEFAULT '',
    Detail3 VARCHAR(100) DEFAULT '',
    Detail4 VARCHAR(100) DEFAULT '',
    Detail5 VARCHAR(100) DEFAULT '',
    custTitle VARCHAR(100) DEFAULT '',
    BillType VARCHAR(20) DEFAULT '',
    PayAmt INTEGER DEFAULT 0,
    BarCode1 VARCHAR(30) DEFAULT '',
    BarCode2 VARCHAR(30) DEFAULT '',
    BarCode3 VARCHAR(30) DEFAULT '',
    DSchain VARCHAR(50) DEFAULT '',
    DSstore VARCHAR(50) DEFAULT '',
    DSdate DATETIME,
    BillFlag VARCHAR(10) DEFAULT '',
    UserID VARCHAR(50) DEFAULT '',
    Remark VARCHAR(255) DEFAULT '',
    WSID VARCHAR(50) DEFAULT '',
    InvFlag VARCHAR(10) DEFAULT '',
    InvNo VARCHAR(20) DEFAULT '',
    InvDate DATETIME,
    SaleNo VARCHAR(20) DEFAULT '',
    FileDate DATETIME,
    UpdDate DATETIME
);
INSERT INTO Bill_ci (RNo, BillNo, CustNo, CorpName, CustName, Contact, Zip, BillAddr1, BillAddr2, BillDate, BillMonthB, BillMonthE, DueDate, PayDate, Detail1, Detail2, Detail3, Detail4, Detail5, custTitle, BillType, PayAmt, BarCode1, BarCode2, BarCode3, DSchain, DSstore, DSdate, BillFlag, UserID, Remark, WSID, InvFlag, InvNo, InvDate, SaleNo, FileDate, UpdDate)
    SELECT RNo, BillNo, CustNo, CorpName, CustName, Contact, Zip, BillAddr1, BillAddr2, BillDate, BillMonthB, BillMonthE, DueDate, PayDate, Detail1, Detail2, Detail3, Detail4, Detail5, custTitle, BillType, PayAmt, BarCode1, BarCode2, BarCode3, DSchain, DSstore, DSdate, BillFlag, UserID, Remark, WSID, InvFlag, InvNo, InvDate, SaleNo, FileDate, UpdDate FROM Bill;
DELETE FROM sqlite_sequence WHERE name = 'Bill_ci';
INSERT INTO sqlite_sequence (name, seq) SELECT 'Bill_ci', seq FROM sqlite_sequence WHERE name = 'Bill';
DROP TABLE Bill;
ALTER TABLE Bill_ci RENAME TO Bill;
CREATE INDEX IX_Bill_No ON Bill (BillNo);
-- MQRight
DROP TABLE IF EXISTS MQRight_ci;
CREATE TABLE MQRight_ci (
    RNo INTEGER PRIMARY KEY AUTOINCREMENT,
    UserID VARCHAR(50) DEFAULT '',
    CorpName VARCHAR(50) COLLATE NOCASE DEFAULT '',
    CustName VARCHAR(50) COLLATE NOCASE DEFAULT '',
    Remark VARCHAR(50) DEFAULT '',
    FileDate DATETIME,
    UpdDate DATETIME
);
INSERT INTO MQRight_ci (RNo, UserID, CorpName, CustName, Remark, FileDate, UpdDate)
    SELECT RNo, UserID, CorpName, CustName, Remark, FileDate, UpdDate FROM MQRight;
DELETE FROM sqlite_sequence WHERE name = 'MQRight_ci';
INSERT INTO sqlite_sequence (name, seq) SELECT 'MQRight_ci', seq FROM sqlite_sequence WHERE name = 'MQRight';
DROP TABLE MQRight;
ALTER TABLE MQRight_ci RENAME TO MQRight;
COMMIT;
